#pragma once

#include "ChildProcess.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The stop signals a daemon or a terminal sends, once or more than once: a
// daemon in a hurry, or a user pressing Ctrl+C twice, must not kill what
// the first one asked to end.
struct StopCase : NamedCase {
    // Each sent once the one before has been taken: a signal sent while one
    // of its kind still waits merges with it.
    std::vector<int> signals;
    // Then the first of them again and again until the program has ended:
    // one lands while it is already on its way out.
    bool untilEnded = false;
};

// Whether signalNumber waits to be taken by the process or any thread of it.
inline bool SignalPending(pid_t pid, int signalNumber)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::uint64_t bit = std::uint64_t(1) << (signalNumber - 1);
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
            std::uint64_t mask = 0;
            std::istringstream(line.substr(7)) >> std::hex >> mask;
            if ((mask & bit) != 0)
                return true;
        }
    }
    return false;
}

inline void SendStops(ChildProcess& program, const StopCase& c)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (std::size_t i = 0; i < c.signals.size(); ++i) {
        if (i > 0) {
            while (program.Running() && SignalPending(program.Pid(), c.signals[i - 1]))
                ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "a stop never taken";
        }
        // A program that has ended by then was quicker than the look: there
        // is no one left to signal, and its status tells the rest.
        if (!program.Signal(c.signals[i])) {
            ASSERT_GT(i, 0u) << "ended before the first stop signal";
            return;
        }
    }
    while (c.untilEnded && program.Signal(c.signals.front()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
}

inline auto StopCases()
{
    return ::testing::Values(StopCase{{"Term"}, {SIGTERM}}, StopCase{{"Int"}, {SIGINT}},
                             StopCase{{"Hup"}, {SIGHUP}},
                             StopCase{{"TermTwiceBackToBack"}, {SIGTERM, SIGTERM}},
                             StopCase{{"IntThenHupBackToBack"}, {SIGINT, SIGHUP}},
                             StopCase{{"TermAgainUntilEnded"}, {SIGTERM}, true});
}
