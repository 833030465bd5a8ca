#pragma once

#include "PlatformTypes.h"

#include <vector>

// The pixels of rects, which may overlap, as rectangles that do not: each
// pixel is then read from the back buffer once. Bands of rows top to bottom,
// each band's runs left to right; a run that goes on unchanged from the band
// above grows that rectangle instead of starting one. Empty rects add
// nothing.
std::vector<RECT> DisjointRects(const std::vector<RECT>& rects);
