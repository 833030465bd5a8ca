/*
 * Shows the view on an X11 window until the host's loop ends. Open settles the target window and
 * the display name from the options and the environment, without connecting; Run then connects,
 * attaches the platform, creates the view and drives it. A malformed window id is reported with
 * status 2, other faults with 1.
 */
#include "ScreensaverApp.h"

#include "ChildView.h"
#include "WindowId.h"
#include "X11Platform.h"
#include "tracing/ProgramFault.h"

#include <cstdlib>

namespace {

constexpr int kExitUsage = 2;

std::string Environment(const char* name)
{
    // An unset variable and an empty one look the same to the callers.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

CScreensaverApp::CScreensaverApp(const ProgramOptions& options) : CProgramMode(options, false) {}

std::optional<int> CScreensaverApp::Open()
{
    if (Options().target == ProgramOptions::Target::WindowId) {
        window = Options().windowId;
    } else {
        const std::string named = Environment("XSCREENSAVER_WINDOW");
        // With no id named, window stays empty and Run falls back to the root window.
        if (!named.empty()) {
            window = ParseWindowId(named);
            if (!window)
                return ProgramFault(kExitUsage, "malformed XSCREENSAVER_WINDOW '" + named +
                                                    "' (0x... or decimal)");
        }
    }

    displayName = Environment("DISPLAY");
    if (displayName.empty()) {
        const bool wayland = !Environment("WAYLAND_DISPLAY").empty();
        return ProgramFault(1, wayland ? "screensaver mode needs X11, and this Wayland session "
                                         "has no X display (DISPLAY is not set)"
                                       : "screensaver mode needs X11: DISPLAY is not set");
    }
    return std::nullopt;
}

int CScreensaverApp::Run()
{
    std::string cause;
    if (!host.Open(displayName, &cause))
        return ProgramFault(1, cause);

    CX11Platform platform(host.Display(), host.Timers(), window ? *window : host.Root());
    const std::string unusable = platform.Attach();
    if (!unusable.empty())
        return ProgramFault(1, unusable);

    // Declared after the platform, so it is destroyed first: the view holds a reference to it.
    CChildView view(platform);
    const std::string noView = Views().Create(view);
    if (!noView.empty()) {
        // The view's OnDestroy deletes the rendering context, which its destructor counts on
        // having happened.
        view.DestroyWindow();
        return ProgramFault(1, noView);
    }

    platform.Show();
    const HostEnd end = host.Run(platform);
    view.DestroyWindow();
    if (end == HostEnd::WaitFailed)
        return ProgramFault(1, "waiting for the X server failed");
    return 0;
}
