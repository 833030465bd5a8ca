#pragma once

#include "Matrix4.h"

// What an orbit motion with these angles puts in the modelview matrix.
inline Matrix4 OrbitMatrix(double x, double y)
{
    return Matrix4::Translation(0, 0, -7) * Matrix4::RotationY(y) * Matrix4::Translation(0, 0, -5) *
           Matrix4::RotationX(x) * Matrix4::RotationY(y);
}

// The rotation part alone, as GetMatrix reports it.
inline Matrix4 OrbitRotation(double x, double y)
{
    return Matrix4::RotationY(y) * Matrix4::RotationX(x) * Matrix4::RotationY(y);
}
