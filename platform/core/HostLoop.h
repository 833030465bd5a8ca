#pragma once

#include "HostEnd.h"
#include "HostTimers.h"
#include "LoopSource.h"
#include "LoopWaiter.h"

#include <chrono>
#include <memory>
#include <optional>

// The loop every host runs, written once: the source's events, the timers'
// ticks and the paints one at a time on this thread, then one wait, until
// something ends it and says why. What waits is the system's (waiter, which
// also owns the stop signals); what is waited on is the window system's
// (the source).
class CHostLoop {
public:
    explicit CHostLoop(std::unique_ptr<CLoopWaiter> waiter);

    CHostTimers& Timers() { return timers; }

    // Turns until something ends the loop.
    HostEnd Run(CLoopSource& source);
    // One turn, waiting at most longest; empty while the loop would go on.
    std::optional<HostEnd> Turn(CLoopSource& source, std::chrono::milliseconds longest);

private:
    std::unique_ptr<CLoopWaiter> waiter;
    CHostTimers timers;
};
