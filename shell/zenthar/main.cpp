#include "BackgroundApp.h"
#include "ProgramStart.h"
#include "ScreensaverApp.h"
#include "WindowLauncher.h"

#include <memory>
#include <optional>

namespace {

// The mode asked for, when this program shows it itself.
std::unique_ptr<CProgramMode> ModeFor(const ProgramOptions& options)
{
    switch (options.target) {
    case ProgramOptions::Target::Background:
    case ProgramOptions::Target::Overlay:
        return std::make_unique<CBackgroundApp>(options);
    case ProgramOptions::Target::Root:
    case ProgramOptions::Target::WindowId:
        return std::make_unique<CScreensaverApp>(options);
    case ProgramOptions::Target::Window:
        break;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    ProgramOptions options;
    if (const std::optional<int> answered = StartProgram(argc, argv, &options))
        return *answered;
    // A screensaver loads no Qt: no menus, fonts or styles on the way to its
    // first frame. The window is a program of its own.
    const std::unique_ptr<CProgramMode> mode = ModeFor(options);
    if (!mode)
        return ExecWindowProgram(argv);
    return mode->Start();
}
