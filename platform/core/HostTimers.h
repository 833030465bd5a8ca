#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

// The periodic timers a host's loop runs, each of an owner (a platform) and
// an id. A late tick is one tick, and the next keeps the period from then:
// a process stopped for a while does not catch up in a burst.
class CHostTimers {
public:
    using Clock = std::chrono::steady_clock;

    // A wait with no end but an event.
    static constexpr std::chrono::milliseconds kForever{std::chrono::hours(24 * 365)};

    // Replaces any timer of that owner and id.
    void Start(const void* owner, std::uintptr_t id, unsigned period, std::function<void()> tick);
    // Stops owner's timers.
    void Stop(const void* owner);
    void Clear() { timers.clear(); }

    // poll's timeout until the next tick is due or longest has passed,
    // rounded up so that a wake-up never comes early and spins; -1 for
    // kForever with no timer running.
    int PollTimeout(Clock::time_point now, std::chrono::milliseconds longest) const;
    // Ticks every timer that is due.
    void FireDue(Clock::time_point now);

private:
    using Key = std::pair<const void*, std::uintptr_t>;
    struct Timer {
        std::chrono::milliseconds period;
        Clock::time_point due;
        std::function<void()> tick;
    };

    std::map<Key, Timer> timers;
};
