#pragma once

#include "CommandLine.h"

#include <optional>

// What both programs do first, before anything looks for a display: the
// command line answered (--help and --version anywhere, and no argument
// reaches Qt), then the process readied for drawing. nullopt: go on with
// *options; else the program ends with that status.
std::optional<int> StartProgram(int argc, char** argv, ProgramOptions* options);
