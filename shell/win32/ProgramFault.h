#pragma once

#include <optional>
#include <string>

struct ProgramOptions;

// One line, "zenthar: cause", on the standard error stream; gives status.
int ReportFault(int status, const std::string& cause);

// The options that are for another window system (--root, --window-id,
// --background, --overlay, --output) or not in this build (--fps): one line
// and status 2 (1 for --fps, as where the font is missing). nullopt: go on.
std::optional<int> RefuseForWindows(const ProgramOptions& options);
