#pragma once

#include <chrono>
#include <map>
#include <string>

// A screensaver daemon's starts of a hack, kept by a small shell wrapper
// between the daemon and the program: the daemon alone would see the exit
// status. The wrapper, written to a path of its own, runs its arguments as
// the hack, forwards the daemon's stop to it and keeps, for each run, its
// arguments, the window the daemon gave it and its exit status, in files
// beside itself named by the run's pid.
class CHackRuns {
public:
    // Writes the wrapper at path, executable by all.
    explicit CHackRuns(std::string path);

    struct Run {
        unsigned long window = 0;
        std::string args;
        // Empty while it runs.
        std::string status;
    };

    const std::string& Wrapper() const { return wrapper; }
    // The starts so far, by pid.
    std::map<int, Run> Runs() const;
    // Waits until every run so far has ended (its status is kept).
    bool AllEnded(std::chrono::seconds timeout) const;

private:
    std::string wrapper;
};

// The window a command line names with --window-id; 0 without one.
unsigned long WindowIdIn(const std::string& args);
