// zenthar.exe: the window program on Windows.
#include "CommandLine.h"
#include "TraceRoute.h"
#include "WindowMode.h"
#include "WindowsOptions.h"

#include <optional>

// Standard error is routed first, because both checks below may write a complaint to it.
int main(int argc, char** argv)
{
    RouteStandardError();
    ProgramOptions options;
    // Tests for an answer, not for its value: --help answers 0 and must still end the program.
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv, &options))
        return *answered;
    if (const std::optional<int> refused = RefuseForWindows(options))
        return *refused;
    CWindowMode mode(options);
    return mode.Start();
}
