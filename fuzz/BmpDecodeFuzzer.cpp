// libFuzzer target for DecodeBmp. Beyond crashes, leaks and undefined
// behaviour it checks every result against the header: a refusal names the
// first check that fails and carries no image; an accepted file passes every
// check and gives width x height opaque pixels, the file's blue, green, red
// read back as red, green, blue with rows (total - offset) / height bytes apart.

#include "cgl/BmpDecode.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "bmp fuzzer: %s\n", what);
        std::abort();
    }
}

std::uint64_t Field(const std::uint8_t* data, std::size_t at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    return value;
}

std::int64_t Side(const std::uint8_t* data, std::size_t at)
{
    const std::uint64_t raw = Field(data, at, 4);
    return raw < 0x80000000u ? static_cast<std::int64_t>(raw)
                             : static_cast<std::int64_t>(raw) - 0x100000000;
}

// Whether the check behind one reason fails; the header is there for every
// check after the first.
bool Fails(BmpStatus check, const std::uint8_t* data, std::uint64_t size)
{
    switch (check) {
    case BmpStatus::ShorterThanHeader:
        return size < 54;
    case BmpStatus::SizeFieldDiffers:
        return Field(data, 2, 4) != size;
    case BmpStatus::Compressed:
        return Field(data, 30, 4) != 0;
    case BmpStatus::NotTwentyFourBits:
        return Field(data, 28, 2) != 24;
    case BmpStatus::NotOnePlane:
        return Field(data, 26, 2) != 1;
    case BmpStatus::SideNotPositive:
        return Side(data, 18) < 1 || Side(data, 22) < 1;
    case BmpStatus::PixelOffsetBeyondEnd:
        return Field(data, 10, 4) > size;
    case BmpStatus::PixelAreaTooSmall:
        return 3 * static_cast<std::uint64_t>(Side(data, 18)) *
                   static_cast<std::uint64_t>(Side(data, 22)) >
               size - Field(data, 10, 4);
    case BmpStatus::Ok:
        break;
    }
    return false;
}

constexpr BmpStatus kChecks[] = {
    BmpStatus::ShorterThanHeader,    BmpStatus::SizeFieldDiffers,  BmpStatus::Compressed,
    BmpStatus::NotTwentyFourBits,    BmpStatus::NotOnePlane,       BmpStatus::SideNotPositive,
    BmpStatus::PixelOffsetBeyondEnd, BmpStatus::PixelAreaTooSmall,
};

void CheckPixels(const BmpDecoded& decoded, const std::uint8_t* data, std::uint64_t size)
{
    const std::uint64_t width = static_cast<std::uint64_t>(decoded.width);
    const std::uint64_t height = static_cast<std::uint64_t>(decoded.height);
    Check(decoded.pixels != nullptr, "accepted without pixels");
    Check(static_cast<std::int64_t>(width) == Side(data, 18) &&
              static_cast<std::int64_t>(height) == Side(data, 22),
          "sides differ from the header");
    const std::uint64_t offset = Field(data, 10, 4);
    const std::uint64_t rowBytes = (size - offset) / height;
    // Every byte of width x height x 4 is read: AddressSanitizer reports a
    // buffer that is too small.
    const unsigned char* out = decoded.pixels.get();
    for (std::uint64_t row = 0; row < height; ++row)
        for (std::uint64_t column = 0; column < width; ++column) {
            const std::uint8_t* in = data + offset + row * rowBytes + 3 * column;
            Check(out[0] == in[2] && out[1] == in[1] && out[2] == in[0], "wrong colour");
            Check(out[3] == 255, "alpha not 255");
            out += 4;
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > std::numeric_limits<std::uint32_t>::max())
        return 0;
    const BmpDecoded decoded = DecodeBmp(data, static_cast<std::uint32_t>(size));

    for (BmpStatus check : kChecks) {
        if (check == decoded.status)
            break;
        Check(!Fails(check, data, size), "a failing check was passed over");
    }
    if (decoded.status == BmpStatus::Ok) {
        CheckPixels(decoded, data, size);
        return 0;
    }
    Check(Fails(decoded.status, data, size), "refused for a check that holds");
    Check(decoded.pixels == nullptr && decoded.width == 0 && decoded.height == 0,
          "a refusal carries an image");
    return 0;
}
