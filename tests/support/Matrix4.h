#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>

// A column-major 4 x 4 matrix composed without OpenGL, to compare with what
// the motion controls leave in the modelview matrix.
struct Matrix4 {
    std::array<double, 16> m{};

    static Matrix4 Identity()
    {
        Matrix4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }

    static Matrix4 Translation(double x, double y, double z)
    {
        Matrix4 r = Identity();
        r.m[12] = x;
        r.m[13] = y;
        r.m[14] = z;
        return r;
    }

    static Matrix4 RotationX(double degrees)
    {
        const double a = degrees * std::acos(-1.0) / 180;
        Matrix4 r = Identity();
        r.m[5] = std::cos(a);
        r.m[6] = std::sin(a);
        r.m[9] = -std::sin(a);
        r.m[10] = std::cos(a);
        return r;
    }

    static Matrix4 RotationY(double degrees)
    {
        const double a = degrees * std::acos(-1.0) / 180;
        Matrix4 r = Identity();
        r.m[0] = std::cos(a);
        r.m[2] = -std::sin(a);
        r.m[8] = std::sin(a);
        r.m[10] = std::cos(a);
        return r;
    }

    Matrix4 operator*(const Matrix4& other) const
    {
        Matrix4 r;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) {
                double sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += m[k * 4 + row] * other.m[column * 4 + k];
                r.m[column * 4 + row] = sum;
            }
        return r;
    }

    // The matrix applied to the point (x, y, z, 1), of an affine matrix.
    std::array<double, 3> Transform(double x, double y, double z) const
    {
        const auto turned = TurnDirection(x, y, z);
        return {turned[0] + m[12], turned[1] + m[13], turned[2] + m[14]};
    }

    // The matrix applied to the direction (x, y, z, 0).
    std::array<double, 3> TurnDirection(double x, double y, double z) const
    {
        return {m[0] * x + m[4] * y + m[8] * z, m[1] * x + m[5] * y + m[9] * z,
                m[2] * x + m[6] * y + m[10] * z};
    }
};

// Mesa keeps its matrix stack in single precision, so the read-back carries
// float rounding; translations of up to about 12 units keep within 1e-5.
inline ::testing::AssertionResult MatrixNear(const double* actual, const Matrix4& expected,
                                             double tolerance = 1e-5)
{
    std::ostringstream mismatches;
    bool same = true;
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(actual[i] - expected.m[i]) <= tolerance)) {
            same = false;
            mismatches << " [" << i << "] " << actual[i] << " != " << expected.m[i];
        }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "matrices differ:" << mismatches.str();
}
