#pragma once

#include <string_view>

enum class NumberStatus { Ok, NotANumber, TooLarge };

// A whole number written with decimal digits only: no sign, no spaces. Values
// above the int range are TooLarge rather than wrapped.
NumberStatus ParseWholeNumber(std::string_view text, int* value);
