#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A program run by a test, with its standard error kept in a file (its
// standard output goes nowhere).
// Killed on destruction if still running.
class ChildProcess {
public:
    // Environment changes: a value sets the variable, nullopt removes it.
    using Environment = std::map<std::string, std::optional<std::string>>;

    static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                               const Environment& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status, or nullopt if the program is still running after
    // timeout. A program ended by a signal gives 128 + the signal number.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    bool Running();

    std::string Stderr() const;

private:
    ChildProcess() = default;

    pid_t pid = -1;
    std::optional<int> status;
    std::string stderrPath;
};

// Runs xdotool with args on the current DISPLAY; true when it succeeded.
bool Xdotool(const std::vector<std::string>& args);
