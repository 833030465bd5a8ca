/*
 * Waits for input and a stop at once, and reports the stop first.
 */
#include "PollWaiter.h"

#include <poll.h>

#include <cerrno>

Woken CPollWaiter::Wait(const WaitRequest& request, int timeoutMs, Readiness* ready)
{
    const short wanted = request.writeBlocked ? POLLIN | POLLOUT : POLLIN;
    pollfd watched[2] = {{request.descriptor, wanted, 0}, {stop.Fd(), POLLIN, 0}};
    // An interrupted poll is no failure: revents stay zero and Ready comes back with nothing to
    // read.
    if (poll(watched, 2, timeoutMs) < 0 && errno != EINTR)
        return Woken::Failed;
    if (watched[1].revents != 0)
        return Woken::StopSignal;
    ready->input = (watched[0].revents & POLLIN) != 0;
    ready->hungUp = (watched[0].revents & (POLLHUP | POLLERR)) != 0;
    return Woken::Ready;
}
