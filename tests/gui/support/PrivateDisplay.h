#pragma once

#include "ChildProcess.h"
#include "WestonServer.h"
#include "XScreen.h"
#include "XvfbServer.h"

#include <memory>
#include <string>

// The display system a program is shown on.
enum class DisplayKind { X11, Wayland };

// What a test needs to run Qt programs on a display of its own: a private X
// server, the test's own connection to it and an empty runtime directory;
// for Wayland also a compositor in that X server, which the programs talk to
// instead. All of it goes on destruction.
class PrivateDisplay {
public:
    // Null, with the reason in *error, when any part cannot be set up.
    static std::unique_ptr<PrivateDisplay> Start(DisplayKind kind, std::string* error);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    DisplayKind Kind() const { return kind; }
    // The X server's ":N", where the tests look and type, also for Wayland.
    const std::string& Name() const { return server->Display(); }
    XScreen& Screen() { return *screen; }

    // What every Qt program on this display gets: software OpenGL, the
    // runtime directory, no tracing, no session bus, the tests' own fonts
    // configuration, the tests' sanitizer suppressions, and either the X display and no Wayland
    // or, as in a Wayland session, the compositor's socket and no X display.
    ChildProcess::Environment Environment() const;

private:
    PrivateDisplay() = default;

    DisplayKind kind = DisplayKind::X11;
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<WestonServer> compositor;
    std::unique_ptr<XScreen> screen;
    std::string runtimeDir;
};
