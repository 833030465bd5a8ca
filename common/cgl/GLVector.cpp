/*
 * Plain vector arithmetic in doubles, with rounding for printed output. The operators and Cross
 * return new vectors, whereas Normalize changes its own object and returns it, so calls can be
 * chained.
 */
#include "cgl/GLVector.h"

#include <cmath>
#include <cstdint>

CGLVector CGLVector::operator-(const CGLVector& other) const
{
    return CGLVector(x - other.x, y - other.y, z - other.z);
}

CGLVector CGLVector::operator*(double scale) const
{
    return CGLVector(scale * x, scale * y, scale * z);
}

CGLVector CGLVector::Cross(const CGLVector& other) const
{
    return CGLVector(y * other.z - z * other.y, z * other.x - x * other.z,
                     x * other.y - y * other.x);
}

double CGLVector::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

CGLVector& CGLVector::Normalize()
{
    // Taken once up front: after x is divided, the length would no longer be that of the original
    // vector.
    const double length = Length();
    x /= length;
    y /= length;
    z /= length;
    return *this;
}

double RoundDecimals(double value, unsigned decimals)
{
    double factor = 1.0;
    for (unsigned i = 0; i < decimals; ++i)
        factor *= 10.0;
    if (value == 0.0)
        return 0;
    const double shifted = value > 0 ? value * factor + 0.5 : value * factor - 0.5;
    // Converting an out-of-range double to an integer is undefined behaviour.
    if (!(std::fabs(shifted) < 2147483648.0))
        return value;
    // The cast truncates towards zero, so 2.0006 at three decimals goes 2000.6, 2001.1, 2001 and
    // comes back as 2.001.
    const auto k = static_cast<std::int32_t>(shifted);
    return k / factor;
}

std::ostream& operator<<(std::ostream& out, const CGLVector& v)
{
    return out << "(" << RoundDecimals(v.x, 3) << ", " << RoundDecimals(v.y, 3) << ", "
               << RoundDecimals(v.z, 3) << ")";
}
