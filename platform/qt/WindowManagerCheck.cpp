#include "WindowManagerCheck.h"

#include <QGuiApplication>

// Xlib last: its macros (None, KeyPress, Bool, ...) clash with Qt names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace {

// The values of a 32-bit property of a window; empty when it has none.
std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type)
{
    const Atom property = XInternAtom(display, name, True);
    if (property == 0)
        return {};
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        actualType == type && format == 32 && data != nullptr) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    if (data != nullptr)
        XFree(data);
    return values;
}

int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

bool WindowSystemDoesFullScreen()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr)
        return true;

    // A window manager that has gone leaves its _NET_SUPPORTED behind; its
    // check window, which names itself, goes with it.
    const Window root = DefaultRootWindow(display);
    const std::vector<unsigned long> check =
        Property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return false;
    // The request is answered at once: an error for a gone window comes
    // back to this handler, not later to someone else's.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(&IgnoreError);
    const std::vector<unsigned long> self =
        Property(display, check.front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    XSetErrorHandler(previous);
    if (self.empty() || self.front() != check.front())
        return false;

    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    for (const unsigned long atom : Property(display, root, "_NET_SUPPORTED", XA_ATOM)) {
        if (fullScreen != 0 && atom == fullScreen)
            return true;
    }
    return false;
}
