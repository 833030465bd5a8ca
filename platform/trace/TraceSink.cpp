/*
 * Filters and writes trace lines for one category to a C stream. The rules decide once, at
 * construction, whether Line prints; DebugAssertion prints regardless. Both flush, so a line is
 * not left in the stream's buffer if the program dies next.
 */
#include "TraceSink.h"

#include "tracing/TraceSwitches.h"

#include <cstdlib>

namespace {

std::string Rules()
{
    const char* rules = std::getenv("QT_LOGGING_RULES");
    return rules != nullptr ? rules : "";
}

} // namespace

CTraceSink::CTraceSink(const char* category, std::FILE* out) : CTraceSink(category, Rules(), out) {}

// The category pointer is kept, not copied: its string must outlive the sink.
CTraceSink::CTraceSink(const char* category, const std::string& rules, std::FILE* out)
    : category(category), out(out), on(DebugEnabled(rules, category))
{
}

void CTraceSink::Line(const std::string& text) const
{
    if (!on)
        return;
    // "ab\r\n" has length 4 and prints as "ab"; only one line end is dropped.
    std::size_t length = text.size();
    if (length >= 2 && text.compare(length - 2, 2, "\r\n") == 0)
        length -= 2;
    else if (length >= 1 && text[length - 1] == '\n')
        --length;
    // One write per line: the window's Qt and Mesa threads print too.
    std::string line = std::string(category) + ": " + text.substr(0, length) + "\n";
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

void CTraceSink::DebugAssertion(const char* file, int line) const
{
    std::fprintf(out, "%s: Debug assertion failed in %s line %d\n", category, file, line);
    std::fflush(out);
}
