#pragma once

#include "ForkedServer.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// A private X server for one test process: Xvfb with a 1280 x 1024 x 24
// screen, no reset when the last client leaves, and a display number it
// picks itself (so parallel tests never collide). Stopped on destruction.
class XvfbServer : public ForkedServer {
public:
    // Null, with the reason in *error, when Xvfb cannot be started. screen
    // and extra arguments (e.g. "-extension", "MIT-SHM" to leave one out)
    // are for tests of other kinds of display.
    static std::unique_ptr<XvfbServer> Start(std::string* error,
                                             const std::string& screen = "1280x1024x24",
                                             const std::vector<std::string>& extra = {});

    // ":N"
    const std::string& Display() const { return display; }

private:
    XvfbServer(pid_t pid, std::string display);

    std::string display;
};
