#pragma once

#include <QLoggingCategory>

#include <string>

// The debug trace of the window code: the logging category "zenthar.view",
// and one of the same kind for each window that traces on its own (the
// frame's "zenthar.frame"). Trace texts go out at debug level, which is off
// unless switched on, e.g. QT_LOGGING_RULES="zenthar.*.debug=true". Failed
// debug assertions go out at warning level, which is on.
Q_DECLARE_LOGGING_CATEGORY(lcView)

// One trace text, stripped of its own line end (each message is a line).
void TraceLine(const QLoggingCategory& category, const char* file, int line,
               const std::string& text);
void ReportDebugAssertion(const char* file, int line);
