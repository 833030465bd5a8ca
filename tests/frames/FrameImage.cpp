// Frames as the frame tests read them: the PNG files the tool writes, read
// back with libpng, and pixels addressed as OpenGL window coordinates.

#include "FrameImage.h"

#include <png.h>

#include <algorithm>
#include <cstring>

int Rgb::Max() const
{
    return std::max({r, g, b});
}

Rgb FrameImage::At(int x, int y) const
{
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2]};
}

bool ReadPng(const std::string& path, FrameImage* image, std::string* error)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        *error = path + ": " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->rgba.assign(PNG_IMAGE_SIZE(png), 0);
    // A negative row stride stores the top row last: bottom row first.
    const int stride = -static_cast<int>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_finish_read(&png, nullptr, image->rgba.data(), stride, nullptr)) {
        *error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}
