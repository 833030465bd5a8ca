/*
 * Works out the demo sphere's corners on the CPU, with small vector helpers for computing on them.
 * The rings run from the pole at y = 1 down to y = -1, each taking over the angle and radius where
 * the last one ended.
 */
#pragma once

#include <array>
#include <cmath>
#include <vector>

using Vec3 = std::array<double, 3>;
using Quad = std::array<Vec3, 4>;

// The corners of the demo sphere's 98 quads, ring-major, with the polar and
// azimuth angles summed step by step as the scene does.
inline std::vector<Quad> SphereCorners()
{
    const double pi = 2.0 * std::asin(1.0);
    const double delta = pi / 7;
    std::vector<Quad> quads;
    double theta = 0;
    double thetaPrev = 0;
    double r = 0;
    // Radius 0 puts the first ring's corners 0 and 3 both on the pole, so the edge between them
    // has no length.
    double rPrev = 0;
    for (int ring = 0; ring < 7; ++ring) {
        theta += delta;
        r = std::sin(theta) * 1.0;
        const double y0 = std::cos(thetaPrev) * 1.0;
        const double y1 = std::cos(thetaPrev + delta) * 1.0;
        double phi = 0;
        for (int sector = 0; sector < 14; ++sector) {
            // Since psi is pi / 2 - (phi + delta), its cosine is the sine of phi + delta and its
            // sine the cosine: corners 2 and 3 lie one sector on.
            const double psi = pi / 2 - phi - delta;
            quads.push_back(Quad{Vec3{std::sin(phi) * rPrev, y0, std::cos(phi) * rPrev},
                                 Vec3{std::sin(phi) * r, y1, std::cos(phi) * r},
                                 Vec3{std::cos(psi) * r, y1, std::sin(psi) * r},
                                 Vec3{std::cos(psi) * rPrev, y0, std::sin(psi) * rPrev}});
            phi += delta;
        }
        thetaPrev = theta;
        rPrev = r;
    }
    return quads;
}

inline Vec3 Minus(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline Vec3 CrossOf(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline double Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline Vec3 Unit(const Vec3& v)
{
    // The vector must not be zero, as 0 / 0 would make each component NaN.
    const double length = std::sqrt(Dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}
