/*
 * Decides from plain strings whether tracing is on, without reading the environment itself.
 * DebugEnabled splits its rules at semicolons and newlines, trims each name and value, drops the
 * level from the name and lets Matches compare the rest with the category. Rules are applied in
 * order, each match overwriting the one before.
 */
#include "tracing/TraceSwitches.h"

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test comes first because the subtraction would wrap for a text shorter than end.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Matches(std::string pattern, const std::string& category)
{
    // Only a star at either end is a wildcard; one in the middle is compared as it stands.
    // "zenthar.*" becomes the prefix "zenthar.".
    if (pattern == "*")
        return true;
    const bool anyStart = !pattern.empty() && pattern.front() == '*';
    if (anyStart)
        pattern.erase(0, 1);
    const bool anyEnd = !pattern.empty() && pattern.back() == '*';
    if (anyEnd)
        pattern.pop_back();
    if (anyStart && anyEnd)
        return category.find(pattern) != std::string::npos;
    if (anyStart)
        return EndsWith(category, pattern);
    if (anyEnd)
        return category.rfind(pattern, 0) == 0;
    return category == pattern;
}

} // namespace

bool TraceValueSwitchesOn(const char* value)
{
    if (value == nullptr)
        return false;
    const std::string text(value);
    return text == "on" || text == "ON" || text == "On";
}

bool DebugEnabled(const std::string& rules, const std::string& category)
{
    bool enabled = false;
    std::size_t start = 0;
    while (start <= rules.size()) {
        const std::size_t end = rules.find_first_of(";\n", start);
        const std::string rule = Trimmed(
            rules.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // Going one past the end stops the loop, while start equal to the size still reads one
        // last, empty rule.
        start = end == std::string::npos ? rules.size() + 1 : end + 1;

        const std::size_t equals = rule.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = Trimmed(rule.substr(0, equals));
        const std::string value = Trimmed(rule.substr(equals + 1));
        if (value != "true" && value != "false")
            continue;
        // A rule for another level says nothing about debug output.
        if (EndsWith(name, ".debug"))
            name.resize(name.size() - 6);
        else if (EndsWith(name, ".info") || EndsWith(name, ".warning") ||
                 EndsWith(name, ".critical"))
            continue;
        // "*.debug=true;zenthar.view=false" first turns zenthar.view on, then off again.
        if (Matches(name, category))
            enabled = value == "true";
    }
    return enabled;
}
