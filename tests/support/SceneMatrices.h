#pragma once

#include "Matrix4.h"

#include <cmath>

// Where the demo scene's motions put things, composed without OpenGL from
// the transformations they are made of, angles in degrees.

// What an orbit motion with these angles puts in the modelview matrix: the
// orbit's centre 7 units ahead, the list's origin 5 beyond it, turned by y
// about the vertical, and the list turned by x and y about its own origin.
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

// What the message panel's motion puts in the modelview matrix at position:
// lifted by sin(position), pushed back to 2 + position, and turned about x
// by cos(position) radians, counted in degrees, plus 270.
inline Matrix4 PanelMatrix(double position)
{
    return Matrix4::Translation(0, std::sin(position), -2 - position) *
           Matrix4::RotationX(std::cos(position) * 180 / std::acos(-1.0) + 270);
}
