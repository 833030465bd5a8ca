#pragma once

#include "CommandLine.h"

// Background mode: the view alone, one scene on every output of a Wayland
// compositor, on its background layer under all windows, with no Qt
// application started. Runs until SIGTERM, SIGINT or SIGHUP, then gives 0.
// Faults are one line on stderr and status 1: no Wayland display, a
// compositor without the layer shell (--fullscreen works there), no output,
// a surface or view that cannot be made, the connection lost or the
// compositor taking a surface away.
int RunBackground(const ProgramOptions& options);
