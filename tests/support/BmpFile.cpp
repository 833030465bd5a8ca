// BMP files for the decoder and loader tests, written byte by byte, so that
// each test knows every byte it hands over.

#include "BmpFile.h"

// Builds BMP files in memory. MakeBmp takes the header bytes from BmpHeader, grows the vector to
// the full file size and writes the BmpPixel colours behind the header. PutU16 and PutU32 store
// the low byte first whatever the host's byte order, and overwrite bytes in place, so the vector
// must already reach past the field.
std::array<unsigned char, 3> BmpPixel(int column, int row)
{
    // Pixel (1, 1) gives 44, 57, 130: three different values, so swapped channels show.
    return {static_cast<unsigned char>(column * 40 + row * 3 + 1),
            static_cast<unsigned char>(row * 50 + 7),
            static_cast<unsigned char>(column * 13 + row * 17 + 100)};
}

void PutU32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

void PutU16(std::vector<unsigned char>& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<unsigned char>(value);
    bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}

std::vector<unsigned char> BmpHeader(std::uint32_t size, std::uint32_t offset, std::int32_t width,
                                     std::int32_t height)
{
    std::vector<unsigned char> bytes(bmp::kHeaderSize, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes, bmp::kSizeField, size);
    PutU32(bytes, bmp::kOffsetField, offset);
    PutU32(bytes, 14, 40);
    PutU32(bytes, bmp::kWidthField, static_cast<std::uint32_t>(width));
    PutU32(bytes, bmp::kHeightField, static_cast<std::uint32_t>(height));
    PutU16(bytes, bmp::kPlanesField, 1);
    PutU16(bytes, bmp::kBitsField, 24);
    return bytes;
}

std::vector<unsigned char> MakeBmp(std::int32_t width, std::int32_t height, std::uint32_t padding,
                                   std::uint32_t extra)
{
    // For 2 x 2 pixels with padding 2, a row is 8 bytes and the file 54 + 16 = 70.
    const std::uint32_t rowBytes = 3 * static_cast<std::uint32_t>(width) + padding;
    const std::uint32_t size =
        bmp::kHeaderSize + rowBytes * static_cast<std::uint32_t>(height) + extra;
    std::vector<unsigned char> bytes = BmpHeader(size, bmp::kHeaderSize, width, height);
    // The image size field counts the padding but not the extra bytes.
    PutU32(bytes, 34, rowBytes * static_cast<std::uint32_t>(height));
    // The fill already supplies padding and extra bytes, so the loop below only steps over them.
    bytes.resize(size, 0xEE);

    std::size_t at = bmp::kHeaderSize;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const auto rgb = BmpPixel(column, row);
            // BMP stores blue first.
            bytes[at++] = rgb[2];
            bytes[at++] = rgb[1];
            bytes[at++] = rgb[0];
        }
        at += padding;
    }
    return bytes;
}
