// Real key presses and mouse clicks for the GUI tests, sent through the X
// server by xdotool.

#include "Xdotool.h"

#include "ChildProcess.h"

#include <chrono>
#include <memory>
#include <optional>

bool Xdotool(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::unique_ptr<ChildProcess> child = ChildProcess::Start(argv);
    if (!child)
        return false;
    const std::optional<int> status = child->Wait(std::chrono::seconds(10));
    return status && *status == 0;
}
