#include "StopSignals.h"

#include <atomic>
#include <csignal>

namespace {

// Set in whichever thread takes the signal and read by the rendering one:
// an atomic, which is lock-free and so safe in a handler, not just volatile.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnStopSignal(int signal)
{
    stopSignal = signal;
}

} // namespace

void CatchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Restarted, so that a signal in the middle of a write does not turn into
    // a write error.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal()
{
    return stopSignal;
}
