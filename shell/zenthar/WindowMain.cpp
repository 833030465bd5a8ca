#include "CommandLine.h"
#include "ZentharApp.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

// zenthar-window: the desktop program's window mode, started by zenthar
// with the same arguments, which it has already checked.
int main(int argc, char** argv)
{
    ProgramOptions options;
    const std::optional<int> answered =
        AnswerCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                          std::cout, std::cerr, &options);
    if (answered)
        return *answered;

    // The application object lives on main's stack, not in static storage: a
    // fatal assertion calls exit() from inside an event handler, and static
    // destructors must not tear down windows against a half-dead Qt.
    CZentharApp theApp;
    theApp.SetShowMessage(options.message);
    theApp.StartFullScreen(options.fullScreen);
    return theApp.Run(argc, argv);
}
