#pragma once

#include "ForkedServer.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// A nested X server for one test process: Xephyr in windows of a host X
// server, with one screen per size ("1024x768") joined by Xinerama into
// monitors side by side, left to right, no reset when the last client
// leaves, and a display number it picks itself. Stopped on destruction.
class XephyrServer : public ForkedServer {
public:
    // Null, with the reason in *error, when Xephyr cannot be started.
    static std::unique_ptr<XephyrServer>
    Start(const std::string& host, const std::vector<std::string>& monitors, std::string* error);

    // ":N"
    const std::string& Display() const { return display; }

private:
    XephyrServer(pid_t pid, std::string display);

    std::string display;
};
