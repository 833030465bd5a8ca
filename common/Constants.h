#pragma once

#include "AnglePair.h"

#include <cmath>

inline const double PI = 2.0 * std::asin(1.0);
inline const double FOUR_PI = 4.0 * PI;
// Start angles of every orbit motion of the demo scene.
inline const AnglePair ORBIT_START_ANGLES{30, 70};
// Start tumble angles of a loose orbit motion.
inline const AnglePair SPIN_START_ANGLES{0, 0};
