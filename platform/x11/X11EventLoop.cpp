#include "X11EventLoop.h"

#include "X11Platform.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <cerrno>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// poll's timeout until the next timer: rounded up, so that a wake-up never
// comes before the tick is due and spins.
int TimeoutMs(Clock::time_point next, Clock::time_point now)
{
    if (next == Clock::time_point::max())
        return -1;
    if (next <= now)
        return 0;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
    return static_cast<int>(wait.count());
}

} // namespace

LoopEnd RunX11EventLoop(_XDisplay* display, CX11Platform& platform, int stopFd)
{
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        if (!platform.DispatchEvents())
            return LoopEnd::WindowGone;
        platform.FireDueTimers(Clock::now());
        platform.PaintIfInvalid();
        // Presenting waits for the server's answer, which may have brought
        // events into Xlib's queue: poll would not see those.
        if (XPending(display) > 0)
            continue;
        watched[0].revents = watched[1].revents = 0;
        const int ready = poll(watched, 2, TimeoutMs(platform.NextTimer(), Clock::now()));
        if (ready < 0 && errno != EINTR)
            return LoopEnd::Stopped;
        if (watched[1].revents != 0)
            return LoopEnd::Stopped;
        if ((watched[0].revents & (POLLHUP | POLLERR)) != 0)
            // Xlib's connection-lost handler ends the program from here.
            XSync(display, False);
    }
}
