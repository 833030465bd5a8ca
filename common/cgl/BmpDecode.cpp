/*
 * Turns the bytes of a BMP into RGBA pixels in two stages. The header is checked field by field,
 * and the first mismatch returns a result that carries only a status. Then the row stride is
 * worked out from the size of the pixel area, and the rows are copied in file order. The copy loop
 * has no bounds checks of its own and relies on the earlier ones.
 */
#include "cgl/BmpDecode.h"

#include <cstddef>
#include <limits>

namespace {

constexpr std::uint32_t kHeaderSize = 54;

// The pixel area bounds 3 x width x height by a 32-bit size, so the RGBA
// buffer (4 x width x height bytes) always fits a 64-bit size_t.
static_assert(std::numeric_limits<std::size_t>::max() / 4 >=
                  std::numeric_limits<std::uint32_t>::max() / 3,
              "the RGBA buffer size may not fit in size_t");

// Puts the value together byte by byte, lowest first, so neither the alignment of the data nor the
// machine's byte order matters.
std::uint32_t ReadU32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::int32_t ReadI32(const unsigned char* at)
{
    return static_cast<std::int32_t>(ReadU32(at));
}

std::uint16_t ReadU16(const unsigned char* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

BmpDecoded Refuse(BmpStatus status)
{
    BmpDecoded refused;
    refused.status = status;
    return refused;
}

} // namespace

BmpDecoded DecodeBmp(const unsigned char* data, std::uint32_t size)
{
    // Must come first: the header reads below reach up to byte 33.
    if (data == nullptr || size < kHeaderSize)
        return Refuse(BmpStatus::ShorterThanHeader);
    if (ReadU32(data + 2) != size)
        return Refuse(BmpStatus::SizeFieldDiffers);
    if (ReadU32(data + 30) != 0)
        return Refuse(BmpStatus::Compressed);
    if (ReadU16(data + 28) != 24)
        return Refuse(BmpStatus::NotTwentyFourBits);
    if (ReadU16(data + 26) != 1)
        return Refuse(BmpStatus::NotOnePlane);
    const std::int32_t width = ReadI32(data + 18);
    const std::int32_t height = ReadI32(data + 22);
    // Also refuses top-down images, whose height is stored as a negative number, and keeps the
    // division by height below valid.
    if (width <= 0 || height <= 0)
        return Refuse(BmpStatus::SideNotPositive);

    // In 64 bits 3 x width x height cannot overflow for any 32-bit sides.
    const std::uint64_t offset = ReadU32(data + 10);
    if (offset > size)
        return Refuse(BmpStatus::PixelOffsetBeyondEnd);
    const std::uint64_t area = size - offset;
    const std::uint64_t pixelBytes =
        3ull * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixelBytes > area)
        return Refuse(BmpStatus::PixelAreaTooSmall);

    // height x (row bytes + padding) <= area, so every row lies inside the data.
    const std::uint64_t padding = (area - pixelBytes) / static_cast<std::uint64_t>(height);
    const std::uint64_t stride = 3ull * static_cast<std::uint64_t>(width) + padding;

    BmpDecoded decoded;
    decoded.width = width;
    decoded.height = height;
    // The division is exact, as pixelBytes is a multiple of 3: 18 bytes of input give 24 of
    // output.
    decoded.pixels.reset(new unsigned char[static_cast<std::size_t>(pixelBytes / 3 * 4)]);
    unsigned char* out = decoded.pixels.get();
    for (std::int32_t row = 0; row < height; ++row) {
        const unsigned char* in = data + offset + static_cast<std::uint64_t>(row) * stride;
        for (std::int32_t column = 0; column < width; ++column) {
            // The file stores blue, green, red; the output wants red first.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
            in += 3;
            out += 4;
        }
    }
    return decoded;
}
