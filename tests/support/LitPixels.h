#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Number of pixels of an RGBA read-back whose red, green and blue add up to
// more than threshold. With 0 every pixel that is not black counts; a larger
// threshold passes over dim ones, such as the edges a rasteriser smooths.
inline int LitPixels(const std::vector<std::uint8_t>& rgba, int threshold = 0)
{
    int lit = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] + rgba[i + 1] + rgba[i + 2] > threshold)
            ++lit;
    return lit;
}
