/*
 * Writes trace texts at debug level and failed debug assertions at warning level through Qt's
 * message logger, each with its source position.
 */
#include "TraceChannel.h"

Q_LOGGING_CATEGORY(lcView, "zenthar.view", QtWarningMsg)

void TraceLine(const QLoggingCategory& category, const char* file, int line,
               const std::string& text)
{
    if (!category.isDebugEnabled())
        return;
    std::string message = text;
    if (message.size() >= 2 && message.compare(message.size() - 2, 2, "\r\n") == 0)
        message.resize(message.size() - 2);
    else if (!message.empty() && message.back() == '\n')
        message.pop_back();
    // Passed as an argument to "%s", so a percent sign in the text prints as it stands.
    QMessageLogger(file, line, nullptr).debug(category, "%s", message.c_str());
}

void ReportDebugAssertion(const char* file, int line)
{
    QMessageLogger(file, line, nullptr)
        .warning(lcView(), "Debug assertion failed in %s line %d", file, line);
}
