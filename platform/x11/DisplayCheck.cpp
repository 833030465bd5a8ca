/*
 * Works out from the environment which window system Qt will pick and tests that one alone. A
 * named platform decides by itself; with none named, WAYLAND_DISPLAY counts only when DISPLAY is
 * empty. X11 is tested by opening and closing a connection, Wayland only by its variable being
 * set.
 */
#include "DisplayCheck.h"

#include <cstdlib>

#include <X11/Xlib.h>

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The first platform of a QT_QPA_PLATFORM list such as "xcb:arg;wayland".
std::string FirstPlatform(const std::string& platforms)
{
    const std::string first = platforms.substr(0, platforms.find(';'));
    // "xcb:arg;wayland" is cut to "xcb:arg", then to "xcb"; without a separator find gives npos
    // and substr keeps everything.
    return first.substr(0, first.find(':'));
}

std::string CheckX11(const std::string& display)
{
    if (display.empty())
        return "no display: DISPLAY is not set";
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return "cannot open display \"" + display + "\"";
    XCloseDisplay(connection);
    return std::string();
}

} // namespace

std::string CheckDisplay()
{
    const std::string display = Environment("DISPLAY");
    const std::string platform = FirstPlatform(Environment("QT_QPA_PLATFORM"));
    if (platform == "xcb")
        return CheckX11(display);
    // A prefix test, so that "wayland-egl" counts too.
    if (platform.rfind("wayland", 0) == 0) {
        if (Environment("WAYLAND_DISPLAY").empty())
            return "no display: WAYLAND_DISPLAY is not set";
        return std::string();
    }
    if (!platform.empty())
        return std::string();

    // Qt's own choice: X11, unless only a Wayland session is there.
    if (display.empty() && !Environment("WAYLAND_DISPLAY").empty())
        return std::string();
    if (display.empty())
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return CheckX11(display);
}
