// zenthar.scr: the screensaver program on Windows, started by Windows with
// /s, /p HWND or /c.
#include "CommandLine.h"
#include "SaverArguments.h"
#include "SaverMode.h"
#include "SaverSettings.h"
#include "SettingsDialog.h"
#include "TraceRoute.h"
#include "tracing/ProgramFault.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    RouteStandardError();
    const SaverArguments asked =
        ParseSaverArguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (asked.mode) {
    case SaverArguments::Mode::Malformed:
        return ProgramFault(2, asked.cause);
    case SaverArguments::Mode::Settings:
        return RunSettingsDialog(reinterpret_cast<HWND>(asked.window));
    case SaverArguments::Mode::FullScreen:
    case SaverArguments::Mode::Preview:
        break;
    }
    // The stored settings are the program's own options.
    ProgramOptions options;
    std::ostringstream ignored;
    std::ostringstream refused;
    if (AnswerCommandLine(SaverSettings::Load().Arguments(), ignored, refused, &options))
        return ProgramFault(1, "the stored settings are unusable: " + refused.str());
    CSaverMode mode(options, reinterpret_cast<HWND>(asked.window));
    return mode.Start();
}
