// A Weston compositor of the test's own, nested in its X server, ready once
// its socket appears.

#include "WestonServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

} // namespace

// Takes over a running server: from here on the base class's destructor stops pid.
WestonServer::WestonServer(pid_t pid, std::string socket)
    : ForkedServer(pid), socket(std::move(socket))
{
}

std::unique_ptr<WestonServer> WestonServer::Start(const std::string& xDisplay,
                                                  const std::string& runtimeDir, std::string* error)
{
    const std::string socket = "zenthar-test-" + std::to_string(getpid());
    const std::string logPath = runtimeDir + "/weston.log";
    // No animations: a window that fades in or zooms would show colours the
    // tests do not expect, for a time that depends on the machine's load.
    const std::string configPath = runtimeDir + "/weston.ini";
    if (!WriteFile(configPath,
                   "[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
                   "focus-animation=none\n",
                   error))
        return nullptr;
    const std::vector<std::string> args{"weston",
                                        "--backend=x11-backend.so",
                                        "--use-pixman",
                                        "--shell=desktop-shell.so",
                                        "--config=" + configPath,
                                        "--idle-time=0",
                                        "--socket=" + socket,
                                        "--log=" + logPath,
                                        "--width=" + std::to_string(kWidth),
                                        "--height=" + std::to_string(kHeight)};
    const pid_t pid = Fork(
        args,
        [&] {
            setenv("DISPLAY", xDisplay.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("WAYLAND_SOCKET");
        },
        error);
    if (pid < 0)
        return nullptr;

    // Clients may connect once the socket is there.
    const std::string socketPath = runtimeDir + "/" + socket;
    const auto listening = [&] {
        struct stat info;
        return stat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
    };
    if (!AwaitReady(pid, listening, "weston", "weston", logPath, "made no socket", error))
        return nullptr;
    return std::unique_ptr<WestonServer>(new WestonServer(pid, socket));
}
