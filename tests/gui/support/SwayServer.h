#pragma once

#include "ForkedServer.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// A headless sway for one test process: one output of kWidth x kHeight, no
// input devices, windows without borders or title bars (a window shows its
// own pixels and nothing else), a runtime directory of its own. sway refuses to run as
// root: the caller gives the user prefix (setpriv ...) to run it as, and
// owns the runtime directory for that user. Stopped on destruction.
class SwayServer : public ForkedServer {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // Null, with the reason in *error, when sway cannot be started. Its
    // configuration and log go into home.
    static std::unique_ptr<SwayServer> Start(const std::vector<std::string>& asUser,
                                             const std::string& home, const std::string& runtimeDir,
                                             std::string* error);

    // The WAYLAND_DISPLAY name of its socket.
    const std::string& Socket() const { return socket; }
    // The SWAYSOCK path of its command socket, or empty while there is none.
    std::string IpcSocket() const;

private:
    SwayServer(pid_t pid, std::string runtimeDir, std::string socket);

    std::string runtimeDir;
    std::string socket;
};
