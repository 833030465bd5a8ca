/*
 * Turns the text into a number one character at a time, refusing it at the first one that is no
 * digit of the base or takes the value too far.
 */
#include "WindowId.h"

namespace {

constexpr unsigned long kLargestId = 0x1FFFFFFFul;

int DigitValue(char c, int base)
{
    // Starts as no digit of the base, so other characters give -1, as does 'a' in base 10.
    int value = base;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

} // namespace

std::optional<unsigned long> ParseWindowId(const std::string& text)
{
    // strtoul would take leading spaces, a sign and "0x" with no digits.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    // A bare "0x" counts as decimal and fails at its x.
    const int base = hex ? 16 : 10;
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty())
        return std::nullopt;
    unsigned long id = 0;
    for (const char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        id = id * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
        if (id > kLargestId)
            return std::nullopt;
    }
    if (id == 0)
        return std::nullopt;
    return id;
}
