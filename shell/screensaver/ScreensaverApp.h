#pragma once

#include "ProgramMode.h"
#include "X11Host.h"

#include <string>

// Screensaver mode: only the view, drawing into a window of another client
// (options.target Root or WindowId), on plain Xlib with no Qt application
// started. Runs until SIGTERM, SIGINT or SIGHUP or until the window is
// destroyed, then gives 0. Faults are one line on stderr: status 2 for a
// malformed XSCREENSAVER_WINDOW, 1 when there is no X display, no font for
// --fps, the window cannot be used or the view cannot be made.
class CScreensaverApp : public CProgramMode {
public:
    explicit CScreensaverApp(const ProgramOptions& options);

protected:
    std::optional<int> Open() override;
    int Run() override;

private:
    // Made first: a daemon may stop us while we start, and that must end as
    // cleanly as any later stop.
    CX11Host host;
    std::string displayName;
    std::optional<unsigned long> window;
};
