#pragma once

#include "LoopSource.h"
#include "WindowsApi.h"

#include <functional>
#include <optional>

// The thread's message queue as the host loop's source: each turn hands
// every message that came to its window (Windows itself makes the timers'
// WM_TIMER and the paints' WM_PAINT), after the program's own look at it.
// WM_QUIT ends the loop as WindowGone: the program's window has closed.
class CWin32MessageSource : public CLoopSource {
public:
    // True when the message was taken and goes no further.
    using Filter = std::function<bool(MSG&)>;

    explicit CWin32MessageSource(Filter filter = nullptr);

    // Ends the loop with end after the message being handled.
    void End(HostEnd end) { ended = end; }
    // WM_QUIT's code, once the loop ended with it.
    int QuitCode() const { return quitCode; }

    std::optional<HostEnd> Dispatch() override;
    void Paint() override {}
    std::optional<HostEnd> PrepareWait(WaitRequest*) override;
    std::optional<HostEnd> FinishWait(const Readiness&) override { return ended; }

private:
    Filter filter;
    std::optional<HostEnd> ended;
    int quitCode = 0;
};
