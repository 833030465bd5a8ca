#pragma once

#include "HostEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

// A driver's RunUntil on a host loop: turns of at most 10 ms (so that done
// is looked at often) until done() holds or timeout has passed; whether it
// held. The loop ending is a failure of the test.
inline bool
TurnHostUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
              const std::function<std::optional<HostEnd>(std::chrono::milliseconds)>& turn)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + timeout;
    while (!done()) {
        const Clock::time_point now = Clock::now();
        if (now >= end)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        if (const std::optional<HostEnd> ended =
                turn(std::min(left, std::chrono::milliseconds(10)))) {
            ADD_FAILURE() << "the host's loop ended (" << static_cast<int>(*ended) << ")";
            return false;
        }
    }
    return true;
}
