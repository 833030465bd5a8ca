// A private Xvfb for one test process, on a display number it picks itself
// and reports through a pipe once it accepts clients.

#include "XvfbServer.h"

XvfbServer::XvfbServer(pid_t pid, std::string display)
    : ForkedServer(pid), display(std::move(display))
{
}

std::unique_ptr<XvfbServer> XvfbServer::Start(std::string* error, const std::string& screen,
                                              const std::vector<std::string>& extra)
{
    std::vector<std::string> argv{"Xvfb", "-noreset", "-nolisten", "tcp", "-screen", "0", screen};
    argv.insert(argv.end(), extra.begin(), extra.end());
    pid_t pid = -1;
    std::string display = StartX(argv, &pid, error);
    if (display.empty()) {
        *error = "Xvfb did not start (is the xvfb package installed?)";
        return nullptr;
    }
    return std::unique_ptr<XvfbServer>(new XvfbServer(pid, std::move(display)));
}
