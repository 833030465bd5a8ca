#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    int r;
    int g;
    int b;

    int Max() const;
    bool IsBlack() const { return Max() == 0; }
};

// A frame as the tool sees it: RGBA bytes, bottom row first, so that (x, y)
// are OpenGL window coordinates.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Rgb At(int x, int y) const;
};

// Reads a PNG file into a FrameImage. False, with the reason in *error, on
// failure.
bool ReadPng(const std::string& path, FrameImage* image, std::string* error);
