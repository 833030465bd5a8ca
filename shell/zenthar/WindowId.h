#pragma once

#include <optional>
#include <string>

// An X window id as launchers write it: hexadecimal with 0x (as the
// screensaver daemon does in XSCREENSAVER_WINDOW) or decimal. Nothing for an
// empty text, a sign, spaces, trailing junk, 0 (no window) or a value past
// the 29 bits X gives ids.
std::optional<unsigned long> ParseWindowId(const std::string& text);
