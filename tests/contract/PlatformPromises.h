#pragma once

#include "NamedCase.h"
#include "PlatformDriver.h"

#include <functional>
#include <memory>
#include <vector>

// What CPlatform promises on every window system, each promise checked
// through a driver of one window system with GoogleTest's assertions.
struct PlatformPromise : NamedCase {
    void (*check)(CPlatformDriver& driver);
};

const std::vector<PlatformPromise>& PlatformPromises();
