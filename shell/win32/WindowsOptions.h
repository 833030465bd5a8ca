#pragma once

#include <optional>

struct ProgramOptions;

// The options that are for another window system (--root, --window-id,
// --background, --overlay): one line and status 2. nullopt: go on. (--fps
// is refused where every mode refuses a missing font.)
std::optional<int> RefuseForWindows(const ProgramOptions& options);
