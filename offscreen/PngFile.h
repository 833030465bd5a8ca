#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes RGBA pixels, bottom row first as OpenGL reads them, to an 8-bit RGB
// PNG with the top row first. False, with the reason in *error, on failure.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgbaBottomUp, std::string* error);
