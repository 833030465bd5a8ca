#pragma once

#include "HostEnd.h"

#include <optional>

// What a source asks of the wait that ends a turn.
struct WaitRequest {
    // Events already read into the source's own queue, which a wait would
    // not see: the loop turns again without waiting.
    bool queued = false;
    // The descriptor whose input ends the wait; -1 for none.
    int descriptor = -1;
    // Output the source could not write yet: the wait ends too once the
    // descriptor takes more.
    bool writeBlocked = false;
};

// What the descriptor showed when the wait ended.
struct Readiness {
    bool input = false;
    bool hungUp = false;
};

// A window system's connection as the host loop runs it. Each turn calls
// Dispatch, fires the timers that are due, calls Paint and PrepareWait,
// waits (for the source, a stop signal or the next timer) and calls
// FinishWait. Any of the three that returns an end ends the loop with it.
class CLoopSource {
public:
    virtual ~CLoopSource() = default;

    // Hands the events that came to whom they are for.
    virtual std::optional<HostEnd> Dispatch() = 0;
    // The paints asked for by those events and the timers' ticks.
    virtual void Paint() = 0;
    // Flushes what the source wrote and says what to wait for.
    virtual std::optional<HostEnd> PrepareWait(WaitRequest* request) = 0;
    // After every wait that PrepareWait asked for, also one a stop signal
    // or a failure ended (with nothing ready): reads what came.
    virtual std::optional<HostEnd> FinishWait(const Readiness& ready) = 0;
};
