#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The program takes no arguments: only --help and --version (-h, -V), which
// answer on out and end it, and --fullscreen, told in *fullScreen (when given).
// Anything else is one line on err and status 2. args leaves out the program
// name. nullopt: go on and open the window.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err, bool* fullScreen = nullptr);
