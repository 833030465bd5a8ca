#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Offsets of the BMP header fields that the loader examines.
namespace bmp {
constexpr std::size_t kSizeField = 2;
constexpr std::size_t kOffsetField = 10;
constexpr std::size_t kWidthField = 18;
constexpr std::size_t kHeightField = 22;
constexpr std::size_t kPlanesField = 26;
constexpr std::size_t kBitsField = 28;
constexpr std::size_t kCompressionField = 30;
constexpr std::uint32_t kHeaderSize = 54;
} // namespace bmp

// The 54 bytes of a header: "BM", the file's size, the pixel data's offset,
// an info header of 40 bytes, the sides, one plane, 24 bits, no compression,
// every other field 0.
std::vector<unsigned char> BmpHeader(std::uint32_t size, std::uint32_t offset, std::int32_t width,
                                     std::int32_t height);

// A well-formed bottom-up 24-bit BMP of width x height pixels, each row
// followed by padding bytes (filled with 0xEE) and the file by extra stray
// bytes. Pixel colours come from BmpPixel. The vector is exactly as long as
// the file, so AddressSanitizer sees any read beyond it.
std::vector<unsigned char> MakeBmp(std::int32_t width, std::int32_t height,
                                   std::uint32_t padding = 0, std::uint32_t extra = 0);

// Red, green and blue of the test pixel at column, row (row 0 at the bottom).
std::array<unsigned char, 3> BmpPixel(int column, int row);

void PutU32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t value);
void PutU16(std::vector<unsigned char>& bytes, std::size_t at, std::uint16_t value);
