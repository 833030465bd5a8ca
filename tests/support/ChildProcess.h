#pragma once

#include "TempDir.h"

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A program run by a test, spawned from its argument vector (no shell), with
// its standard output and standard error kept in files of a temporary folder
// of its own and its standard input empty. Killed on destruction if still
// running.
class ChildProcess {
public:
    // Environment changes: a value sets the variable, nullopt removes it.
    using Environment = std::map<std::string, std::optional<std::string>>;

    // Null when the program cannot be started. passedFd, unless -1, stays
    // open in the program under its own number (above the standard
    // streams'), close-on-exec or not: one descriptor for it alone, as the
    // socket a compositor's client inherits.
    static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                               const Environment& environment = {},
                                               int passedFd = -1);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status, or nullopt if the program is still running after
    // timeout. A program ended by a signal gives 128 + the signal number.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    bool Running();
    // Sends a signal (SIGSTOP freezes what the program shows); false once it
    // has ended.
    bool Signal(int signalNumber);

    std::string Stdout() const;
    std::string Stderr() const;
    pid_t Pid() const { return pid; }

private:
    ChildProcess() = default;

    TempDir folder{"zenthar-child"};
    pid_t pid = -1;
    std::optional<int> status;
};
