/*
 * Reads decimal digits into an int and writes *value only on success.
 */
#include "parse/WholeNumber.h"

#include <limits>

NumberStatus ParseWholeNumber(std::string_view text, int* value)
{
    if (text.empty())
        return NumberStatus::NotANumber;
    long long result = 0;
    bool tooLarge = false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return NumberStatus::NotANumber;
        // Past the int range the sum stops growing and cannot overflow, but the scan goes on:
        // "99999999999x" is NotANumber.
        if (!tooLarge) {
            result = result * 10 + (c - '0');
            tooLarge = result > std::numeric_limits<int>::max();
        }
    }
    if (tooLarge)
        return NumberStatus::TooLarge;
    *value = static_cast<int>(result);
    return NumberStatus::Ok;
}
