/*
 * Fits 8-bit colour channels to a visual's masks by narrowing or widening each value and shifting
 * it to the mask's lowest bit.
 */
#include "PixelConversion.h"

namespace {

unsigned long Channel(unsigned value8, unsigned long mask)
{
    // __builtin_ctzl is undefined for 0.
    if (mask == 0)
        return 0;
    // Mask 0xF800 gives shift 11 and 5 bits, so 0xFF becomes 31 and lands as 0xF800.
    const int shift = __builtin_ctzl(mask);
    const int bits = __builtin_popcountl(mask);
    unsigned long value;
    if (bits <= 8)
        value = value8 >> (8 - bits);
    else
        // Wider channels (10-bit visuals) get full scale: 0xFF maps to all ones.
        value = (static_cast<unsigned long>(value8) * ((1ul << bits) - 1) + 127) / 255;
    return (value << shift) & mask;
}

} // namespace

bool IsPlainRgb(const ChannelMasks& masks)
{
    return masks.red == 0xFF0000ul && masks.green == 0x00FF00ul && masks.blue == 0x0000FFul;
}

unsigned long ConvertPixel(std::uint32_t argb, const ChannelMasks& masks)
{
    return Channel((argb >> 16) & 0xFF, masks.red) | Channel((argb >> 8) & 0xFF, masks.green) |
           Channel(argb & 0xFF, masks.blue);
}
