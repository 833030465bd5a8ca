/*
 * Runs one X window from a single thread, turning display input, timers and stop signals into
 * calls on the platform or an end of the loop. Open must succeed before the root window is asked
 * for or the loop runs. Run repeats Turn, which drains events, fires due timers and paints before
 * it sleeps in poll on the X connection and the stop pipe. Turn gives a reason once the loop
 * should end.
 */
#include "X11Host.h"

#include "X11Platform.h"

// Xlib's macros last: the headers above must not see them.
#include "X11Errors.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

CX11Host::CX11Host() = default;

CX11Host::~CX11Host()
{
    // Timer callbacks go first, while the connection they may use is still open.
    timers.Clear();
    if (display != nullptr)
        XCloseDisplay(display);
}

bool CX11Host::Open(const std::string& displayName, std::string* cause)
{
    display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) {
        *cause = "cannot open display \"" + displayName + "\"";
        return false;
    }
    InstallX11ErrorHandler();
    return true;
}

unsigned long CX11Host::Root() const
{
    return DefaultRootWindow(display);
}

void CX11Host::StartTimer(std::uintptr_t id, unsigned period, std::function<void()> tick)
{
    timers.Start(nullptr, id, period, std::move(tick));
}

void CX11Host::StopTimers()
{
    timers.Clear();
}

std::optional<HostEnd> CX11Host::Turn(CX11Platform& platform, std::chrono::milliseconds longest)
{
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        platform.HandleEvent(event);
    }
    // Checked before timers and painting, so that neither runs for a window that is gone.
    if (platform.WindowDestroyed())
        return HostEnd::WindowGone;
    timers.FireDue(CHostTimers::Clock::now());
    platform.PaintIfAsked();
    // Presenting waits for the server's answer, which may have brought
    // events into Xlib's queue: poll would not see those.
    if (XPending(display) > 0)
        return std::nullopt;
    const int timeout = timers.PollTimeout(CHostTimers::Clock::now(), longest);
    // revents start at 0, so after a poll interrupted by a signal (EINTR) both tests below fail
    // and the turn ends normally.
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {stop.Fd(), POLLIN, 0}};
    const int ready = poll(watched, 2, timeout);
    if (ready < 0 && errno != EINTR)
        return HostEnd::WaitFailed;
    if (watched[1].revents != 0)
        return HostEnd::StopSignal;
    if ((watched[0].revents & (POLLHUP | POLLERR)) != 0)
        // Xlib's connection-lost handler ends the program from here.
        XSync(display, False);
    return std::nullopt;
}

HostEnd CX11Host::Run(CX11Platform& platform)
{
    for (;;) {
        if (const std::optional<HostEnd> end = Turn(platform, CHostTimers::kForever))
            return *end;
    }
}
