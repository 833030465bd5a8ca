#include "X11Host.h"

#include "PollWaiter.h"
#include "X11Platform.h"

// Xlib's macros last: the headers above must not see them.
#include "X11Errors.h"

#include <memory>

CX11Host::CX11Host() : loop(std::make_unique<CPollWaiter>()) {}

CX11Host::~CX11Host()
{
    loop.Timers().Clear();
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

HostEnd CX11Host::Run(CX11Platform& platform)
{
    running = &platform;
    const HostEnd end = loop.Run(*this);
    running = nullptr;
    return end;
}

std::optional<HostEnd> CX11Host::Turn(CX11Platform& platform, std::chrono::milliseconds longest)
{
    running = &platform;
    const std::optional<HostEnd> end = loop.Turn(*this, longest);
    running = nullptr;
    return end;
}

std::optional<HostEnd> CX11Host::Dispatch()
{
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        running->HandleEvent(event);
    }
    if (running->WindowDestroyed())
        return HostEnd::WindowGone;
    return std::nullopt;
}

void CX11Host::Paint()
{
    running->PaintIfAsked();
}

std::optional<HostEnd> CX11Host::PrepareWait(WaitRequest* request)
{
    // Presenting waits for the server's answer, which may have brought
    // events into Xlib's queue: a wait would not see those. XPending also
    // flushes what was written.
    request->queued = XPending(display) > 0;
    request->descriptor = ConnectionNumber(display);
    return std::nullopt;
}

std::optional<HostEnd> CX11Host::FinishWait(const Readiness& ready)
{
    if (ready.hungUp)
        // Xlib's connection-lost handler ends the program from here.
        XSync(display, False);
    return std::nullopt;
}
