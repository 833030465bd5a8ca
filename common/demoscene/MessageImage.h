#pragma once

#include <cstdint>

// The message panel's picture, built into the program: a 256 x 128, 24-bit,
// bottom-up BMP of 98358 bytes with its pixels at offset 54.
extern const unsigned char kMessageImage[];
extern const std::uint32_t kMessageImageSize;
