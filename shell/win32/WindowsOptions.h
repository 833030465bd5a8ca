#pragma once

#include <optional>

struct ProgramOptions;

// The options that are for another window system (--root, --window-id,
// --background, --overlay) or not in this build (--fps): one line and
// status 2 (1 for --fps, as where the font is missing). nullopt: go on.
std::optional<int> RefuseForWindows(const ProgramOptions& options);
