#pragma once

#include "cgl/GL.h"

#include <cstdint>
#include <vector>

// Plain unlit drawing into the whole framebuffer with identity matrices, so
// that object coordinates -1 ... 1 cover the view. Clears to black.
inline void PrepareFlatDrawing(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Number of pixels of an RGBA read-back that are not black.
inline int LitPixels(const std::vector<std::uint8_t>& rgba)
{
    int lit = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0)
            ++lit;
    return lit;
}
