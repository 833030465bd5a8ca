/*
 * Fills a 256-entry palette by splitting each index into its red, green and blue bit fields and
 * scaling every field to 0..255. SetupPalette asks the device context for its pixel format, stops
 * if that needs no palette, and calls ComponentFromIndex three times per entry. For the 3-3-2
 * layout, fixed colours then replace twelve of the results.
 */
#include "SetupPalette.h"

#include <new>

namespace {

// Each ramp spreads its steps evenly over 0..255, rounded: step 2 of the 3-bit ramp is 2 * 255 / 7
// = 72.9, so 73.
const std::uint8_t kOneBitRamp[2] = {0, 255};
const std::uint8_t kTwoBitRamp[4] = {0, 85, 170, 255};
const std::uint8_t kThreeBitRamp[8] = {0, 36, 73, 109, 146, 182, 219, 255};

// The colours that stand in for ramp colours in the red 3, green 3, blue 2
// layout, so the system's standard colours come out exactly.
struct DefaultOverride {
    int entry;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};
// The entry numbers make sense in the 3-3-2 layout alone. Entry 3 has red field 3 and would come
// out as 109, 0, 0; here it becomes 128, 0, 0.
const DefaultOverride kDefaultOverrides[12] = {
    {3, 128, 0, 0},       {24, 0, 128, 0},      {27, 128, 128, 0},    {64, 0, 0, 128},
    {67, 128, 0, 128},    {88, 0, 128, 128},    {173, 192, 192, 192}, {181, 192, 220, 192},
    {236, 166, 202, 240}, {247, 255, 251, 240}, {164, 160, 160, 164}, {91, 128, 128, 128},
};

bool IsDefaultLayout(const PIXELFORMATDESCRIPTOR& pfd)
{
    return pfd.cColorBits == 8 && pfd.cRedBits == 3 && pfd.cRedShift == 0 && pfd.cGreenBits == 3 &&
           pfd.cGreenShift == 3 && pfd.cBlueBits == 2 && pfd.cBlueShift == 6;
}

} // namespace

std::uint8_t ComponentFromIndex(int i, std::uint32_t nbits, std::uint32_t shift)
{
    // For i = 173 with 3 bits at shift 3, 173 >> 3 is 21, the mask leaves 5, and the ramp gives
    // 182.
    const auto val = static_cast<std::uint8_t>(static_cast<unsigned>(i) >> shift);
    switch (nbits) {
    case 1:
        return kOneBitRamp[val & 0x1];
    case 2:
        return kTwoBitRamp[val & 0x3];
    case 3:
        return kThreeBitRamp[val & 0x7];
    default:
        return 0;
    }
}

bool SetupPalette(CDC& dc, std::unique_ptr<CPalette>& pPalette)
{
    CPlatform& platform = dc.Platform();
    PIXELFORMATDESCRIPTOR pfd;
    const int pixelFormat = platform.GetPixelFormat(dc.GetSafeHdc());
    platform.DescribePixelFormat(dc.GetSafeHdc(), pixelFormat, sizeof(pfd), &pfd);

    if (!(pfd.dwFlags & PFD_NEED_PALETTE))
        return false;

    PLATFORM_TRACE(platform, "Creating palette\r\n");
    std::unique_ptr<LOGPALETTE> pPal(new (std::nothrow) LOGPALETTE);
    if (!pPal) {
        PLATFORM_TRACE(platform, "Out of memory for logpal");
        return false;
    }
    pPal->palVersion = 0x300;
    pPal->palNumEntries = LOGPALETTE::kMaxEntries;

    PLATFORM_ASSERT(platform, pfd.cColorBits == 8);

    // Deeper palette-based formats would need more entries than the palette
    // holds; they get the first 256.
    const int n = pfd.cColorBits < 8 ? 1 << pfd.cColorBits : LOGPALETTE::kMaxEntries;
    for (int i = 0; i < n; ++i) {
        PALETTEENTRY& entry = pPal->palPalEntry[i];
        entry.peRed = ComponentFromIndex(i, pfd.cRedBits, pfd.cRedShift);
        entry.peGreen = ComponentFromIndex(i, pfd.cGreenBits, pfd.cGreenShift);
        entry.peBlue = ComponentFromIndex(i, pfd.cBlueBits, pfd.cBlueShift);
        entry.peFlags = 0;
    }

    // Must follow the loop above, which would otherwise overwrite these entries.
    if (IsDefaultLayout(pfd)) {
        for (const DefaultOverride& o : kDefaultOverrides) {
            PALETTEENTRY& entry = pPal->palPalEntry[o.entry];
            entry.peRed = o.red;
            entry.peGreen = o.green;
            entry.peBlue = o.blue;
            entry.peFlags = 0;
        }
    }

    // The old palette is destroyed before the new one is constructed, so the two never exist
    // together.
    pPalette.reset();
    pPalette.reset(new CPalette(platform));
    return pPalette->CreatePalette(pPal.get());
}
