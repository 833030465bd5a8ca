// Servers the GUI tests start, forked so that the kernel ends them with the
// test process, and stopped politely before they are killed.

#include "ForkedServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
// Milliseconds; StartX and AwaitReady both measure their deadline with it.
constexpr int kStartTimeoutMs = 15000;
} // namespace

ForkedServer::~ForkedServer()
{
    Stop(pid);
}

pid_t ForkedServer::Fork(const std::vector<std::string>& argv, const std::function<void()>& inChild,
                         std::string* error)
{
    // Built before the fork: the child only calls what it must.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // Taken before the fork, so the child can tell whether its parent is still the test process.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        return -1;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after the prctl call. If the test
        // process died before it, the child has been given another parent by now and must end
        // itself.
        if (getppid() != parent)
            _exit(1);
        // Runs before the redirection below, so it still has the test's own standard streams.
        inChild();
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stream flushing that
        // the child copied from the test process.
        _exit(127);
    }
    return pid;
}

// Needs the pid of a child not yet waited for, never -1, which kill takes as every process it may
// signal. The child is reaped before this returns, so the pid must not be used afterwards.
void ForkedServer::Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    // 200 polls 10 ms apart give the server about two seconds.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

bool ForkedServer::WriteFile(const std::string& path, const std::string& text, std::string* error)
{
    std::ofstream out(path);
    out << text;
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string ForkedServer::LogTail(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // A log of 1000 bytes is cut to its bytes from 400 on; one of up to 600 is returned whole, and
    // a missing one as an empty string.
    return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

std::string ForkedServer::StartX(std::vector<std::string> argv, pid_t* pid, std::string* error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return std::string();
    }
    // The server inherits the pipe's write end under the same descriptor number, so that number
    // can go on its command line.
    argv.insert(argv.end(), {"-displayfd", std::to_string(fds[1])});
    *pid = Fork(
        argv, [&fds] { close(fds[0]); }, error);
    if (*pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::string();
    }
    // With the parent's copy closed, the server holds the write end, and read reports end of file
    // if the server ends early instead of leaving the loop to its deadline.
    close(fds[1]);

    // The server writes the display number and a line end once it accepts
    // clients.
    std::string number;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Waits in slices of 100 ms so that the deadline is checked even while the server stays
        // silent.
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
        Stop(*pid);
        *error = "the X server did not start";
        return std::string();
    }
    return ":" + number;
}

bool ForkedServer::AwaitReady(pid_t pid, const std::function<bool()>& ready,
                              const std::string& name, const std::string& package,
                              const std::string& logPath, const std::string& notReady,
                              std::string* error)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready())
            return true;
        // This reaps a server that has ended, and Stop below reaps one that is late, so after
        // false the caller must not stop the pid again.
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            *error = name + " ended at start (is the " + package +
                     " package installed?): " + LogTail(logPath);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Stop(pid);
    *error = name + " " + notReady + " in time: " + LogTail(logPath);
    return false;
}
