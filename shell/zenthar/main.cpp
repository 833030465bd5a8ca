#include "CommandLine.h"
#include "RasteriserThreads.h"
#include "ScreensaverApp.h"
#include "WindowLauncher.h"

#include <optional>

int main(int argc, char** argv)
{
    // Before anything looks for a display: --help and --version answer
    // anywhere, and no argument reaches Qt.
    ProgramOptions options;
    const std::optional<int> answered = AnswerCommandLine(argc, argv, &options);
    if (answered)
        return *answered;
    PreferRasterisingOnTheCallingThread();
    // A screensaver loads no Qt: no menus, fonts or styles on the way to its
    // first frame.
    if (options.target != ProgramOptions::Target::Window)
        return RunScreensaver(options);
    return ExecWindowProgram(argv);
}
