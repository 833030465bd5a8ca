#pragma once

#include <cstdio>
#include <string>

// Where every window system's trace lines go: one category ("zenthar.view",
// "zenthar.frame") on the standard error stream, as "category: text", one
// line per text. Switched on by the QT_LOGGING_RULES entries that would
// switch on Qt's logging category of that name, read once, so that the
// window, full screen and screensaver mode trace alike whether or not Qt is
// loaded. Failed debug assertions always show, as Qt shows warnings.
class CTraceSink {
public:
    // Reads QT_LOGGING_RULES; out is where the lines go.
    explicit CTraceSink(const char* category, std::FILE* out = stderr);
    // With the rules given rather than read.
    CTraceSink(const char* category, const std::string& rules, std::FILE* out);

    bool IsOn() const { return on; }
    // One text, which may carry its own line end ("\r\n" or "\n").
    void Line(const std::string& text) const;
    void DebugAssertion(const char* file, int line) const;

private:
    const char* category;
    std::FILE* out;
    bool on = false;
};
