#pragma once

#include "ScreenBox.h"

#include <vector>

// The pixels of rects, which may overlap, as rectangles that do not: each
// pixel is then read from the back buffer once. Bands of rows top to bottom,
// each band's runs left to right; a run that goes on unchanged from the band
// above grows that rectangle instead of starting one. Empty rects add
// nothing.
std::vector<ScreenBox> DisjointRects(const std::vector<ScreenBox>& rects);
