#pragma once

#include "WindowsApi.h"

// A 32-bit DIB of width x height with its top row first: the 0xAARRGGBB
// words the framebuffer reads back, as they are.
inline BITMAPINFO TopDownDib(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}
