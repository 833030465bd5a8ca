#pragma once

#include <string>

// The view's trace in screensaver mode, which loads no Qt: the same
// "zenthar.view" category and the same lines as Qt's logging gives the
// window ("zenthar.view: OnPaint" on stderr), switched on by the same
// QT_LOGGING_RULES entries. Only that variable is read, not Qt's logging
// configuration files.
class CX11Trace {
public:
    // Reads QT_LOGGING_RULES once.
    CX11Trace();

    bool IsOn() const { return on; }
    void Line(const std::string& text) const;
    // Always shown, as Qt shows warnings.
    void DebugAssertion(const char* file, int line) const;

    // Whether rules ("name.debug=true;other=false", lines or semicolons,
    // '*' at either end of a name) leave debug output of category on; the
    // last rule that matches wins, and none means off.
    static bool DebugEnabled(const std::string& rules, const std::string& category);

private:
    bool on = false;
};
