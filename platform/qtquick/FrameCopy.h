#pragma once

#include "ScreenBox.h"

#include <cstdint>
#include <vector>

class CFramebuffer;

// The last frame, read back from the view's framebuffer into memory, and
// what of it changed since it last went into a texture. The view draws on
// one thread and Qt's scene graph uploads on another; the two meet only
// while the scene graph syncs, with the drawing thread blocked.
class CFrameCopy {
public:
    // Reads parts of back (shown, the part it has pixels for, when parts is
    // null or its size is not the copy's) and adds them to what changed.
    void Take(const CFramebuffer& back, const ScreenBox& shown,
              const std::vector<ScreenBox>* parts);
    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }

    // Puts what changed into the texture bound to GL_TEXTURE_2D in the
    // current context, of the copy's size, all of it when whole; then
    // nothing has changed. Desktop OpenGL: rows are picked by their length.
    void Upload(bool whole);
    // What the next Upload would put, for tests: none when nothing changed.
    const std::vector<ScreenBox>& Changed() const { return changed; }
    // The pixel at (x, y), counted from the top left, as 0xAARRGGBB.
    std::uint32_t Pixel(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * width + x];
    }

private:
    std::vector<std::uint32_t> pixels;
    std::vector<ScreenBox> changed;
    int width = 0;
    int height = 0;
};
