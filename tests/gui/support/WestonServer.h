#pragma once

#include "ForkedServer.h"

#include <sys/types.h>

#include <memory>
#include <string>

// A Weston compositor for one test process, nested in the test's own X
// server: its x11 backend shows the compositor's output in one X window and
// takes real key presses and clicks from it (the headless backend has no
// input devices to type with). Pixman renderer, the desktop shell with its
// panel and background, as on a desktop, a socket of its own in a runtime
// directory of the test's own. Stopped on destruction.
class WestonServer : public ForkedServer {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    // The title of the X window that shows the output.
    static constexpr const char* kOutputTitle = "Weston Compositor - screen0";

    // Null, with the reason in *error, when Weston cannot be started.
    static std::unique_ptr<WestonServer> Start(const std::string& xDisplay,
                                               const std::string& runtimeDir, std::string* error);

    // The WAYLAND_DISPLAY name of the socket.
    const std::string& Socket() const { return socket; }

private:
    WestonServer(pid_t pid, std::string socket);

    std::string socket;
};
