#include "BackgroundApp.h"
#include "ProgramStart.h"
#include "ScreensaverApp.h"
#include "WindowLauncher.h"

#include <optional>

int main(int argc, char** argv)
{
    ProgramOptions options;
    if (const std::optional<int> answered = StartProgram(argc, argv, &options))
        return *answered;
    // A screensaver loads no Qt: no menus, fonts or styles on the way to its
    // first frame.
    if (options.target == ProgramOptions::Target::Background ||
        options.target == ProgramOptions::Target::Overlay)
        return RunBackground(options);
    if (options.target != ProgramOptions::Target::Window)
        return RunScreensaver(options);
    return ExecWindowProgram(argv);
}
