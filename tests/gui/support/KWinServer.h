#pragma once

#include "ForkedServer.h"

#include <sys/types.h>

#include <memory>
#include <string>

// A headless KWin for one test process: its virtual backend, with outputs of
// the same logical size and scale side by side, no input devices, no
// Xwayland, no D-Bus, a home and a runtime directory of its own in the
// test's folder. Runs as the test's user, root or not. Stopped on
// destruction.
class KWinServer : public ForkedServer {
public:
    struct Outputs {
        int count = 1;
        // Logical pixels: an output has width x height times scale device
        // pixels.
        int width = 800;
        int height = 600;
        double scale = 1;
    };

    // Null, with the reason in *error, when KWin cannot be started. Its
    // copy, files and log go into folder.
    static std::unique_ptr<KWinServer> Start(const std::string& folder, const Outputs& outputs,
                                             std::string* error);

    // KWin's name for its output number index (from 0).
    static std::string OutputName(int index);

    // What a client needs in its environment to reach it.
    const std::string& RuntimeDir() const { return runtimeDir; }
    const std::string& Socket() const { return socket; }

private:
    KWinServer(pid_t pid, std::string runtimeDir, std::string socket);

    std::string runtimeDir;
    std::string socket;
};
