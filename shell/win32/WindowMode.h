#pragma once

#include "ProgramMode.h"

// The window program on Windows as one mode of the shared start-up: its
// surface is the main frame with the view as its pane, its loop Windows'
// message loop.
class CWindowMode : public CProgramMode {
public:
    explicit CWindowMode(const ProgramOptions& options);

protected:
    std::optional<int> Open() override { return std::nullopt; }
    int Run() override;
};
