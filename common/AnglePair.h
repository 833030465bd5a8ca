#pragma once

#include <cstdint>

// Rotation about X (x) and about Y (y), in whole degrees.
struct AnglePair {
    std::int32_t x;
    std::int32_t y;
};
