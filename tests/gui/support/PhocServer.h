#pragma once

#include "ForkedServer.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// A headless phoc for one test process: one output, no Xwayland and so no
// seat at all, a runtime directory of its own, run as the user the prefix
// asUser names (setpriv ...), who owns that directory. Stopped on
// destruction.
class PhocServer : public ForkedServer {
public:
    // Null, with the reason in *error, when phoc cannot be started. Its
    // configuration and log go into home.
    static std::unique_ptr<PhocServer> Start(const std::vector<std::string>& asUser,
                                             const std::string& home, const std::string& runtimeDir,
                                             std::string* error);

    // The WAYLAND_DISPLAY name of its socket.
    const std::string& Socket() const { return socket; }

private:
    PhocServer(pid_t pid, std::string socket) : ForkedServer(pid), socket(std::move(socket)) {}

    std::string socket;
};
