#pragma once

#include "HostLoop.h"
#include "LoopSource.h"

#include <chrono>
#include <optional>
#include <string>

class CX11Platform;
// Xlib's display, named without Xlib's header: its macros (Status, Bool,
// None) break the window code's headers.
struct _XDisplay;

// The one owner of what a program on plain Xlib runs on: the display
// connection and the host loop, which it serves as the source of X events
// for one platform's window. The stop signals are caught from construction
// on, so that a daemon's stop during start-up ends as cleanly as any later
// one.
class CX11Host : private CLoopSource {
public:
    CX11Host();
    ~CX11Host() override;
    CX11Host(const CX11Host&) = delete;
    CX11Host& operator=(const CX11Host&) = delete;

    // Connects to the display of that name; false, with the cause for the
    // user in *cause, when it cannot be opened.
    bool Open(const std::string& displayName, std::string* cause);
    _XDisplay* Display() const { return display; }
    unsigned long Root() const;
    CHostTimers& Timers() { return loop.Timers(); }

    // Runs platform's window until a stop signal, the window's destruction
    // or a failed wait, and says which.
    HostEnd Run(CX11Platform& platform);
    // One turn of that loop, waiting at most longest; empty while the loop
    // would go on.
    std::optional<HostEnd> Turn(CX11Platform& platform, std::chrono::milliseconds longest);

private:
    std::optional<HostEnd> Dispatch() override;
    void Paint() override;
    std::optional<HostEnd> PrepareWait(WaitRequest* request) override;
    std::optional<HostEnd> FinishWait(const Readiness& ready) override;

    CHostLoop loop;
    _XDisplay* display = nullptr;
    // The window whose events the loop hands on, while it runs.
    CX11Platform* running = nullptr;
};
