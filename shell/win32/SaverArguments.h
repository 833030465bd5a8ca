#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What Windows asks of a screensaver program by its arguments: /s runs it
// full screen, /p HWND (also /p:HWND) in the Display settings' preview pane,
// /c (also /c:HWND, the settings dialog's owner) and no argument at all its
// settings dialog. Letters in either case, '-' for '/'. Anything else, or a
// handle that is not a decimal number above 0, is Malformed with the cause.
struct SaverArguments {
    enum class Mode { Settings, FullScreen, Preview, Malformed };
    Mode mode = Mode::Settings;
    // The preview pane, or the settings dialog's owner (0: none).
    std::uintptr_t window = 0;
    std::string cause;
};

// args leaves out the program name.
SaverArguments ParseSaverArguments(const std::vector<std::string>& args);
