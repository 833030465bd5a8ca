#pragma once

#include "CommandLine.h"

// Screensaver mode: only the view, drawing into a window of another client
// (options.target Root or WindowId), on plain Xlib with no Qt application
// started. Runs until SIGTERM, SIGINT or SIGHUP or until the window is
// destroyed, then gives 0. Faults are one line on stderr: status 2 for a
// malformed XSCREENSAVER_WINDOW, 1 when there is no X display, no font for
// --fps, the window cannot be used or the view cannot be made.
int RunScreensaver(const ProgramOptions& options);
