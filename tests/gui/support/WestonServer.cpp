#include "WestonServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(15);

std::string LogTail(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

} // namespace

WestonServer::WestonServer(pid_t pid, std::string socket) : pid(pid), socket(std::move(socket)) {}

std::unique_ptr<WestonServer> WestonServer::Start(const std::string& xDisplay,
                                                  const std::string& runtimeDir, std::string* error)
{
    const std::string socket = "zenthar-test-" + std::to_string(getpid());
    const std::string logPath = runtimeDir + "/weston.log";
    const std::vector<std::string> args{"weston",
                                        "--backend=x11-backend.so",
                                        "--use-pixman",
                                        "--shell=desktop-shell.so",
                                        "--no-config",
                                        "--idle-time=0",
                                        "--socket=" + socket,
                                        "--log=" + logPath,
                                        "--width=" + std::to_string(kWidth),
                                        "--height=" + std::to_string(kHeight)};
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // As with Xvfb: forked so that the compositor ends with the test process.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        return nullptr;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        setenv("DISPLAY", xDisplay.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("WAYLAND_SOCKET");
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }

    // Clients may connect once the socket is there.
    const std::string socketPath = runtimeDir + "/" + socket;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        struct stat info;
        if (stat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            return std::unique_ptr<WestonServer>(new WestonServer(pid, socket));
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            *error =
                "weston ended at start (is the weston package installed?): " + LogTail(logPath);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    *error = "weston made no socket in time: " + LogTail(logPath);
    return nullptr;
}

WestonServer::~WestonServer()
{
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}
