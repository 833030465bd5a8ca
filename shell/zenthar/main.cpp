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
    // first frame. The window is a program of its own.
    switch (options.target) {
    case ProgramOptions::Target::Background:
    case ProgramOptions::Target::Overlay:
        return CBackgroundApp(options).Start();
    case ProgramOptions::Target::Root:
    case ProgramOptions::Target::WindowId:
        return CScreensaverApp(options).Start();
    case ProgramOptions::Target::Window:
        break;
    }
    return ExecWindowProgram(argv);
}
