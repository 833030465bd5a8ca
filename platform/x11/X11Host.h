#pragma once

#include "HostTimers.h"
#include "StopSignalPipe.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class CX11Platform;
// Xlib's display, named without Xlib's header: its macros (Status, Bool,
// None) break the window code's headers.
struct _XDisplay;

// Why a host's loop ended.
enum class HostEnd { StopSignal, WindowGone, WaitFailed };

// The one owner of what a program on plain Xlib runs on: the display
// connection, the timers, the stop signals and the loop that handles X
// events, timer ticks and paints one at a time on this thread. The stop
// signals are caught from construction on, so that a daemon's stop during
// start-up ends as cleanly as any later one.
class CX11Host {
public:
    CX11Host();
    ~CX11Host();
    CX11Host(const CX11Host&) = delete;
    CX11Host& operator=(const CX11Host&) = delete;

    // Connects to the display of that name; false, with the cause for the
    // user in *cause, when it cannot be opened.
    bool Open(const std::string& displayName, std::string* cause);
    _XDisplay* Display() const { return display; }
    unsigned long Root() const;

    // A periodic timer calling tick, replacing any of that id; a late tick
    // is one tick, and the next keeps the period from then.
    void StartTimer(std::uintptr_t id, unsigned period, std::function<void()> tick);
    void StopTimers();

    // Runs platform's window until a stop signal, the window's destruction
    // or a failed wait, and says which.
    HostEnd Run(CX11Platform& platform);
    // One turn of that loop: the events that came, the timers due, a paint
    // if one was asked for, then a wait for more of at most longest. Empty
    // while the loop would go on.
    std::optional<HostEnd> Turn(CX11Platform& platform, std::chrono::milliseconds longest);

private:
    CStopSignalPipe stop;
    _XDisplay* display = nullptr;
    CHostTimers timers;
};
