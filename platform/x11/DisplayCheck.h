#pragma once

#include <string>

// Whether the window system Qt is about to use can be reached. Qt ends the
// process with an abort when it cannot connect, so we ask first. Empty when
// all is well, else the cause, for one line on stderr.
std::string CheckDisplay();
