/*
 * Reports a fault as one line with an exit status, and uses that to turn down options that cannot
 * work on Windows before anything is shown.
 */
#include "ProgramFault.h"

#include "CommandLine.h"
#include "ratetext/FrameRateText.h"

#include <cstdio>

int ReportFault(int status, const std::string& cause)
{
    std::fprintf(stderr, "zenthar: %s\n", cause.c_str());
    std::fflush(stderr);
    return status;
}

std::optional<int> RefuseForWindows(const ProgramOptions& options)
{
    switch (options.target) {
    case ProgramOptions::Target::Window:
        break;
    case ProgramOptions::Target::Root:
    case ProgramOptions::Target::WindowId:
        return ReportFault(2, "--root and --window-id are for X11; on Windows the screensaver is "
                              "zenthar.scr");
    case ProgramOptions::Target::Background:
    case ProgramOptions::Target::Overlay:
        return ReportFault(2, "--background and --overlay are for Wayland compositors");
    }
    if (options.fps) {
        std::string cause;
        // Opened only to learn whether it can be; the result is dropped at once. The target check
        // comes first, so with both faults only status 2 is reported.
        if (!CFrameRateText::Open(&cause))
            return ReportFault(1, cause);
    }
    return std::nullopt;
}
