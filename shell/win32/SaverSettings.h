#pragma once

#include <string>
#include <vector>

// The screensaver's settings, kept under the program's settings key in the
// registry (HKEY_CURRENT_USER\Software\Local AppWizard-Generated
// Applications\Zenthar\Screensaver): what the settings dialog stores and
// the full-screen and preview runs read.
struct SaverSettings {
    // Microseconds between frames, as --delay takes them.
    int delay = 50000;
    bool message = false;
    bool fps = false;

    static constexpr int kLongestDelay = 100000;

    // Defaults for what is missing or out of range.
    static SaverSettings Load();
    bool Store() const;
    // The same as the program's own options, for its command-line parser.
    std::vector<std::string> Arguments() const;
};
