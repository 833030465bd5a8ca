#pragma once

#include "LoopSource.h"

// What ended a wait.
enum class Woken {
    // The source is ready, the time is up or a signal cut the wait short.
    Ready,
    StopSignal,
    Failed,
};

// The host loop's one blocking call, the only part of it that differs by
// system: it owns the stop signals and waits for them, the source and the
// time together.
class CLoopWaiter {
public:
    virtual ~CLoopWaiter() = default;

    // Waits as request asks, at most timeoutMs (-1: no end); *ready says
    // what the descriptor showed, when it woke Ready.
    virtual Woken Wait(const WaitRequest& request, int timeoutMs, Readiness* ready) = 0;
};
