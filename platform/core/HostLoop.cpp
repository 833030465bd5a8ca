/*
 * Repeats a turn until one gives a reason to end. A turn paints after events and timer ticks, so
 * what they asked for is drawn before the thread blocks.
 */
#include "HostLoop.h"

#include <utility>

CHostLoop::CHostLoop(std::unique_ptr<CLoopWaiter> waiter) : waiter(std::move(waiter)) {}

HostEnd CHostLoop::Run(CLoopSource& source)
{
    for (;;) {
        if (const std::optional<HostEnd> end = Turn(source, CHostTimers::kForever))
            return *end;
    }
}

std::optional<HostEnd> CHostLoop::Turn(CLoopSource& source, std::chrono::milliseconds longest)
{
    if (const std::optional<HostEnd> end = source.Dispatch())
        return end;
    timers.FireDue(CHostTimers::Clock::now());
    source.Paint();

    WaitRequest request;
    if (const std::optional<HostEnd> end = source.PrepareWait(&request))
        return end;
    if (request.queued)
        return std::nullopt;
    Readiness ready;
    // The clock is read again, since ticks and paints took time.
    const Woken woken =
        waiter->Wait(request, timers.PollTimeout(CHostTimers::Clock::now(), longest), &ready);
    if (woken != Woken::Ready)
        ready = Readiness{};
    const std::optional<HostEnd> end = source.FinishWait(ready);
    // The waiter's reason outranks the source's, which FinishWait may also have given.
    if (woken == Woken::StopSignal)
        return HostEnd::StopSignal;
    if (woken == Woken::Failed)
        return HostEnd::WaitFailed;
    return end;
}
