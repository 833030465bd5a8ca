#pragma once

#include <cstdint>
#include <memory>

// Why DecodeBmp refused the bytes, in the order the checks run: the first
// check that fails is the one reported.
enum class BmpStatus {
    Ok,
    ShorterThanHeader,
    SizeFieldDiffers,
    Compressed,
    NotTwentyFourBits,
    NotOnePlane,
    SideNotPositive,
    PixelOffsetBeyondEnd,
    PixelAreaTooSmall,
};

// On success: width x height pixels of red, green, blue, alpha 255, the
// bottom row of the image first. On refusal: no pixels, sides 0.
struct BmpDecoded {
    BmpStatus status = BmpStatus::Ok;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::unique_ptr<unsigned char[]> pixels;
};

// Decodes an uncompressed, bottom-up, 24-bit BMP held in memory. Reads
// nothing outside [data, data + size), whatever the header says.
BmpDecoded DecodeBmp(const unsigned char* data, std::uint32_t size);
