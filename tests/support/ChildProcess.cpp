// A program run by a test from its argument vector with posix_spawn, no shell
// in between: its environment built before it starts, its output kept in
// files of a folder of its own, its status as the shell would report it.

#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

// Start merges the caller's changes into a copy of this environment and spawns the program with
// its output sent to files. Running polls without blocking and stores the exit status once the
// program has ended; Wait, Signal and the destructor all go through it, so none of them uses a pid
// that has already been reaped. Stdout and Stderr read their file afresh on each call, so a
// running program gives what it has written so far.
extern char** environ;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program killed by signal 9 gives 137, the same as one that exits with 137.
int Decode(int raw)
{
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 128 + WTERMSIG(raw);
    return -1;
}

} // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv,
                                                  const Environment& environment, int passedFd)
{
    std::unique_ptr<ChildProcess> child(new ChildProcess);
    const std::string outPath = child->folder.File("stdout");
    const std::string errPath = child->folder.File("stderr");

    // The environment is built here, not changed after a fork: the parent
    // may have threads (Qt's), and the child must not touch the heap.
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos)
            variables[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    for (const auto& [name, value] : environment) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables)
        entries.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> arguments = argv;
    std::vector<char*> args;
    for (std::string& arg : arguments)
        args.push_back(arg.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A dup2 onto itself clears close-on-exec in the child only.
    if (passedFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, passedFd, passedFd);
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        return nullptr;
    child->pid = pid;
    return child;
}

ChildProcess::~ChildProcess()
{
    // SIGKILL also ends a program frozen by SIGSTOP, so the wait returns. The folder goes only
    // after this body, once the program is dead.
    if (Running()) {
        kill(pid, SIGKILL);
        int raw = 0;
        waitpid(pid, &raw, 0);
    }
}

bool ChildProcess::Signal(int signalNumber)
{
    return Running() && kill(pid, signalNumber) == 0;
}

bool ChildProcess::Running()
{
    // A process can be reaped only once, so a stored status ends the polling.
    if (status || pid <= 0)
        return false;
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid) {
        status = Decode(raw);
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The program is polled before the deadline is checked, so even a zero timeout notices one
    // that has ended.
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

std::string ChildProcess::Stdout() const
{
    return ReadFile(folder.File("stdout"));
}

std::string ChildProcess::Stderr() const
{
    return ReadFile(folder.File("stderr"));
}
