#include "X11Host.h"

#include "X11Platform.h"

// Xlib's macros last: the headers above must not see them.
#include "X11Errors.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// poll's timeout until the next timer: rounded up, so that a wake-up never
// comes before the tick is due and spins.
int TimeoutMs(Clock::time_point next, Clock::time_point now)
{
    if (next >= now + CX11Host::kForever)
        return -1;
    if (next <= now)
        return 0;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
    return static_cast<int>(wait.count());
}

} // namespace

CX11Host::CX11Host() = default;

CX11Host::~CX11Host()
{
    timers.clear();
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
    const std::chrono::milliseconds every(period);
    timers[id] = Timer{every, Clock::now() + every, std::move(tick)};
}

void CX11Host::StopTimers()
{
    timers.clear();
}

Clock::time_point CX11Host::NextTimer() const
{
    auto next = Clock::time_point::max();
    for (const auto& [id, timer] : timers)
        next = std::min(next, timer.due);
    return next;
}

void CX11Host::FireDueTimers(Clock::time_point now)
{
    // A tick may start or stop timers: fire from a list taken first.
    std::vector<std::uintptr_t> due;
    for (auto& [id, timer] : timers) {
        if (timer.due <= now) {
            timer.due = now + timer.period;
            due.push_back(id);
        }
    }
    for (const std::uintptr_t id : due) {
        const auto found = timers.find(id);
        if (found != timers.end())
            found->second.tick();
    }
}

std::optional<HostEnd> CX11Host::Turn(CX11Platform& platform, std::chrono::milliseconds longest)
{
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        platform.HandleEvent(event);
    }
    if (platform.WindowDestroyed())
        return HostEnd::WindowGone;
    FireDueTimers(Clock::now());
    platform.PaintIfAsked();
    // Presenting waits for the server's answer, which may have brought
    // events into Xlib's queue: poll would not see those.
    if (XPending(display) > 0)
        return std::nullopt;
    const Clock::time_point now = Clock::now();
    const int timeout = TimeoutMs(std::min(NextTimer(), now + longest), now);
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
        if (const std::optional<HostEnd> end = Turn(platform, kForever))
            return *end;
    }
}
