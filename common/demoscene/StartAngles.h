#pragma once

#include "AnglePair.h"

// Start angles of every orbit motion of the demo scene.
inline const AnglePair ORBIT_START_ANGLES{30, 70};
// Start tumble angles of a loose orbit motion.
inline const AnglePair SPIN_START_ANGLES{0, 0};
