#pragma once

#include "ProgramMode.h"
#include "WaylandHost.h"

// Background and overlay mode: the view alone, one scene on every output of
// a Wayland compositor with the layer shell (or on the outputs --output or
// SWAYLOCK_PLUGIN_OUTPUT_NAME names), following outputs as they come and
// go, with no Qt application started. Background mode stays under all
// windows until SIGTERM, SIGINT or SIGHUP; overlay mode covers everything
// until those or the first touch of a key, a button or the pointer. Either
// way that ends with status 0. Faults are one line on stderr and status 1:
// no Wayland display, a compositor without the layer shell (--fullscreen
// works there), no font for --fps, no output or no output of the names
// asked for, a first surface or view that cannot be made, or the connection
// lost.
class CBackgroundApp : public CProgramMode {
public:
    explicit CBackgroundApp(const ProgramOptions& options);

protected:
    std::optional<int> Open() override;
    int Run() override;

private:
    // Made first: a stop during start-up must end as cleanly as any later
    // one.
    CWaylandHost host;
};
