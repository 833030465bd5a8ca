#pragma once

#include <string>
#include <vector>

// Runs xdotool with args on the current DISPLAY, waiting up to ten seconds;
// true when it succeeded. What the tests type and click goes through the X
// server as real input.
bool Xdotool(const std::vector<std::string>& args);
