#pragma once

#include <cstdlib>
#include <string>

// For a wlroots compositor in its forked child: headless, with no input
// devices, its own home and runtime folder, and no display of the test's to
// talk to.
inline void SetWlrootsHeadlessEnvironment(const std::string& home, const std::string& runtimeDir)
{
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    setenv("WLR_BACKENDS", "headless", 1);
    setenv("WLR_LIBINPUT_NO_DEVICES", "1", 1);
    for (const char* name : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY"})
        unsetenv(name);
}
