#pragma once

#include "DC.h"
#include "Palette.h"

#include <cstdint>
#include <memory>

// Builds the logical palette that maps every pixel value of an 8-bit,
// palette-based pixel format to the colour its bit fields stand for, and puts
// it in pPalette (replacing any palette there). True when a new palette was
// made; false, with pPalette untouched, when the format needs none.
bool SetupPalette(CDC& dc, std::unique_ptr<CPalette>& pPalette);

// The 8-bit intensity of the colour field of width bits at shift in pixel
// value i; 0 for any width other than 1, 2 or 3.
std::uint8_t ComponentFromIndex(int i, std::uint32_t nbits, std::uint32_t shift);
