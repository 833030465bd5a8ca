#include "CommandLine.h"
#include "ZentharApp.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Before anything looks for a display: --help and --version answer
    // anywhere, and no argument reaches Qt.
    bool fullScreen = false;
    const std::optional<int> answered =
        AnswerCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc),
                          std::cout, std::cerr, &fullScreen);
    if (answered)
        return *answered;

    // The application object lives on main's stack, not in static storage: a
    // fatal assertion calls exit() from inside an event handler, and static
    // destructors must not tear down windows against a half-dead Qt.
    CZentharApp theApp;
    theApp.StartFullScreen(fullScreen);
    return theApp.Run(argc, argv);
}
