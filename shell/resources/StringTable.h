#pragma once

#include <string>

// The program's string table. A command's string is its status-bar prompt,
// "\n", and a short name.

// The whole string, or empty when the table has none with this id.
std::string LoadResourceString(unsigned id);
// The part before "\n": the prompt shown while the command is highlighted.
std::string CommandPrompt(unsigned id);
