// A private Xephyr with several monitors, nested in the test's own X server.

#include "XephyrServer.h"

XephyrServer::XephyrServer(pid_t pid, std::string display)
    : ForkedServer(pid), display(std::move(display))
{
}

std::unique_ptr<XephyrServer> XephyrServer::Start(const std::string& host,
                                                  const std::vector<std::string>& monitors,
                                                  std::string* error)
{
    // Xephyr finds its host in DISPLAY: set for it alone, by env, which
    // becomes Xephyr under the same pid.
    std::vector<std::string> argv{"env", "DISPLAY=" + host, "Xephyr", "-noreset", "-nolisten",
                                  "tcp", "+xinerama"};
    for (const std::string& size : monitors)
        argv.insert(argv.end(), {"-screen", size});
    pid_t pid = -1;
    std::string display = StartX(argv, &pid, error);
    if (display.empty()) {
        *error = "Xephyr did not start (is the xserver-xephyr package installed?)";
        return nullptr;
    }
    return std::unique_ptr<XephyrServer>(new XephyrServer(pid, std::move(display)));
}
