#include "X11Platform.h"

#include "HostTimers.h"
#include "ResourceScale.h"

// Xlib's macros last: the window code's headers must not see them.
#include "X11Errors.h"
#include "X11Presenter.h"

#include <cstdio>

namespace {

std::string WindowName(Window window)
{
    char name[32];
    std::snprintf(name, sizeof(name), "0x%lx", static_cast<unsigned long>(window));
    return name;
}

} // namespace

CX11Platform::CX11Platform(Display* display, CHostTimers& timers, unsigned long window)
    : display(display), timers(timers), window(window)
{
}

CX11Platform::~CX11Platform()
{
    DestroyWindowHandle();
    // Events we asked for on someone else's window stop with our
    // connection; nothing else of ours is on the server.
}

std::string CX11Platform::Attach()
{
    XWindowAttributes attributes;
    {
        CX11ErrorTrap trap(display);
        const Status got = XGetWindowAttributes(display, window, &attributes);
        if (trap.Sync() != 0 || got == 0)
            return "window " + WindowName(window) + " does not exist";
    }
    if (attributes.c_class != InputOutput)
        return "window " + WindowName(window) + " cannot be drawn into (input only)";
    if (attributes.visual->c_class != TrueColor)
        return "window " + WindowName(window) + " has no TrueColor visual";
    width = attributes.width;
    height = attributes.height;
    scale = ResourceScale(display);

    // Added to what the window already selects for this connection (none):
    // other clients' selections on it are their own.
    {
        CX11ErrorTrap trap(display);
        XSelectInput(display, window, StructureNotifyMask | ExposureMask);
        if (trap.Sync() != 0)
            return "window " + WindowName(window) + " does not exist";
    }
    presenter =
        std::make_unique<CX11Presenter>(display, window, attributes.visual, attributes.depth);
    return std::string();
}

void CX11Platform::Show()
{
    WindowOpened();
}

void CX11Platform::HandleEvent(const XEvent& event)
{
    switch (event.type) {
    case ConfigureNotify:
        if (event.xconfigure.window == window)
            Resized(event.xconfigure.width, event.xconfigure.height);
        break;
    case Expose:
        if (event.xexpose.window == window && event.xexpose.count == 0)
            InvalidateRect(false);
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window)
            destroyed = true;
        break;
    default:
        break;
    }
}

void CX11Platform::Resized(int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    WindowResized();
}

bool CX11Platform::OpenWindow(const WNDCLASSDESC&, const CREATESTRUCT&)
{
    // The window is the one attached, handed to one view at a time.
    return presenter != nullptr;
}

void CX11Platform::CloseWindow()
{
    // The window is not ours to destroy: the view lets go of it.
    timers.Stop(this);
    ForgetPaints();
}

bool CX11Platform::StartTimer(std::uintptr_t id, unsigned period)
{
    timers.Start(this, id, period, [this, id] { WindowTimer(id); });
    return true;
}

void CX11Platform::Present(const CFramebuffer& back, const ScreenBox& shown,
                           const std::vector<ScreenBox>* parts)
{
    if (parts == nullptr) {
        presenter->Present(back, shown, shown);
        return;
    }
    for (const ScreenBox& part : *parts)
        presenter->Present(back, shown, part);
}
