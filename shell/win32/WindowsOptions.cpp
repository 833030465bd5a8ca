/*
 * Turns away targets that belong to X11 or Wayland, with one message for each pair, before a mode
 * is built.
 */
#include "WindowsOptions.h"

#include "CommandLine.h"
#include "tracing/ProgramFault.h"

std::optional<int> RefuseForWindows(const ProgramOptions& options)
{
    // Without a default label, a target added later is accepted until it gets a case here. --root
    // given together with --window-id arrives as WindowId.
    switch (options.target) {
    case ProgramOptions::Target::Window:
        break;
    case ProgramOptions::Target::Root:
    case ProgramOptions::Target::WindowId:
        return ProgramFault(2, "--root and --window-id are for X11; on Windows the screensaver is "
                               "zenthar.scr");
    case ProgramOptions::Target::Background:
    case ProgramOptions::Target::Overlay:
        return ProgramFault(2, "--background and --overlay are for Wayland compositors");
    }
    return std::nullopt;
}
