#pragma once

#include "ChildProcess.h"
#include "XScreen.h"
#include "XvfbServer.h"

#include <memory>
#include <string>

// What a test needs to run Qt programs on a display of its own: a private X
// server, the test's own connection to it and an empty runtime directory.
// All of it goes on destruction.
class PrivateDisplay {
public:
    // Null, with the reason in *error, when any part cannot be set up.
    static std::unique_ptr<PrivateDisplay> Start(std::string* error);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N"
    const std::string& Name() const { return server->Display(); }
    XScreen& Screen() { return *screen; }

    // What every Qt program on this display gets: the display, software
    // OpenGL, the runtime directory, no Wayland and no tracing.
    ChildProcess::Environment Environment() const;

private:
    PrivateDisplay() = default;

    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<XScreen> screen;
    std::string runtimeDir;
};
