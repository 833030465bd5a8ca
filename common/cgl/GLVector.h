#pragma once

#include <ostream>

class CGLVector {
public:
    CGLVector(double x, double y, double z) : x(x), y(y), z(z) {}

    CGLVector operator-(const CGLVector& other) const;
    CGLVector operator*(double scale) const;
    CGLVector Cross(const CGLVector& other) const;
    double Length() const;
    // No zero guard: a zero vector becomes (NaN, NaN, NaN).
    CGLVector& Normalize();

    double x;
    double y;
    double z;
};

// Rounds half away from zero through a 32-bit integer, so the result is never
// negative zero. Values outside that integer's range, and NaN, come back
// unchanged.
double RoundDecimals(double value, unsigned decimals);

// "(x, y, z)" with each component rounded to three decimals, written in the
// stream's current floating-point format.
std::ostream& operator<<(std::ostream& out, const CGLVector& v);
