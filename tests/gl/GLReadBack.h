/*
 * Reads the current modelview matrix, column by column as OpenGL stores it, and the current colour
 * as doubles.
 */
#pragma once

#include "cgl/GL.h"

#include <array>

inline std::array<double, 16> ReadModelview()
{
    std::array<double, 16> matrix{};
    glGetDoublev(GL_MODELVIEW_MATRIX, matrix.data());
    return matrix;
}

inline std::array<double, 4> ReadCurrentColour()
{
    std::array<double, 4> colour{};
    glGetDoublev(GL_CURRENT_COLOR, colour.data());
    return colour;
}
