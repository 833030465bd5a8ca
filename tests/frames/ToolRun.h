#pragma once

#include "ChildProcess.h"

#include <string>
#include <vector>

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built zenthar-frames with args to its end, or for a minute at
// most, with its standard output and error kept.
ToolRun RunTool(const std::vector<std::string>& args,
                const ChildProcess::Environment& environment = {});

// The tool's argument vector for args.
std::vector<std::string> ToolArgv(const std::vector<std::string>& args);
