#pragma once

#include <string>

// What switches each trace on, read in one place: TRACE for the scene's
// nested trace, QT_LOGGING_RULES for the window code's categories
// ("zenthar.view", "zenthar.frame"), which must switch on exactly as Qt's own
// logging would, also where no Qt is loaded.

// Whether a value of TRACE switches the scene's trace on: "on", "ON" or
// "On"; null (unset) is off.
bool TraceValueSwitchesOn(const char* value);

// Whether rules ("name.debug=true;other=false", lines or semicolons, '*' at
// either end of a name) leave debug output of category on; the last rule
// that matches wins, and none means off.
bool DebugEnabled(const std::string& rules, const std::string& category);
