// The built zenthar-frames run as a user would, for the tests that judge the
// program from outside.

#include "ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

// The program's own path goes first, since argv[0] is what a process expects there and
// ChildProcess::Start gets the whole vector.
std::vector<std::string> ToolArgv(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{ZENTHAR_FRAMES_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// Problems are recorded as test failures without throwing. A tool that cannot start gives back the
// default result, with status -1 and empty output.
ToolRun RunTool(const std::vector<std::string>& args, const ChildProcess::Environment& environment)
{
    ToolRun result;
    const std::unique_ptr<ChildProcess> tool = ChildProcess::Start(ToolArgv(args), environment);
    if (!tool) {
        ADD_FAILURE() << "cannot start " << ZENTHAR_FRAMES_TOOL;
        return result;
    }
    const std::optional<int> status = tool->Wait(std::chrono::seconds(60));
    EXPECT_TRUE(status.has_value()) << "still running after a minute";
    // A run that outlasts the minute has no status and becomes -1, which no normal exit gives.
    result.status = status.value_or(-1);
    result.out = tool->Stdout();
    result.err = tool->Stderr();
    return result;
}
