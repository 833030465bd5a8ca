// A private Xvfb for one test process, on a display number it picks itself
// and reports through a pipe once it accepts clients.

#include "XvfbServer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace {
constexpr int kStartTimeoutMs = 15000;
} // namespace

XvfbServer::XvfbServer(pid_t pid, std::string display)
    : ForkedServer(pid), display(std::move(display))
{
}

std::unique_ptr<XvfbServer> XvfbServer::Start(std::string* error, const std::string& screen,
                                              const std::vector<std::string>& extra)
{
    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> argv{"Xvfb", "-displayfd", fd,  "-noreset", "-nolisten",
                                  "tcp",  "-screen",    "0", screen};
    argv.insert(argv.end(), extra.begin(), extra.end());
    const pid_t pid = Fork(
        argv, [&fds] { close(fds[0]); }, error);
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    close(fds[1]);

    // Xvfb writes the display number and a line end once it accepts clients.
    std::string number;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        const ssize_t got = read(fds[0], &c, 1);
        if (got <= 0)
            break;
        if (c == '\n')
            done = true;
        else
            number += c;
    }
    close(fds[0]);
    if (!done || number.empty()) {
        Stop(pid);
        *error = "Xvfb did not start (is the xvfb package installed?)";
        return nullptr;
    }
    return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + number));
}
