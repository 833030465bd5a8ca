/*
 * Derives pi as twice the arcsine of 1.
 */
#pragma once

#include <cmath>

inline const double PI = 2.0 * std::asin(1.0);
inline const double FOUR_PI = 4.0 * PI;
