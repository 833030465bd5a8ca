#pragma once

#include "ChildProcess.h"

#include <string>

// For a program run as another user, who may not reach the build tree (a
// clone under /root): the sanitizer options it gets, from *environment
// where that sets them, else from this process, name copies of their
// suppression files in folder, readable by all.
void CopySuppressionsFor(ChildProcess::Environment* environment, const std::string& folder);
