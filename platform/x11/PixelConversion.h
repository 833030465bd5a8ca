#pragma once

#include <cstdint>

// Where a TrueColor visual keeps red, green and blue in a pixel value.
struct ChannelMasks {
    unsigned long red = 0;
    unsigned long green = 0;
    unsigned long blue = 0;
};

// Whether 0x00RRGGBB words are already this visual's pixel values.
bool IsPlainRgb(const ChannelMasks& masks);

// A 0x??RRGGBB word as a pixel value of the visual: each 8-bit channel scaled
// to the width of its mask and moved into place; the top byte is ignored.
unsigned long ConvertPixel(std::uint32_t argb, const ChannelMasks& masks);
