#include "StopSignalPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int writeEnd = -1;
struct sigaction previous[std::size(kSignals)];
volatile sig_atomic_t stopAsked = 0;

void Stop(int)
{
    const int saved = errno;
    stopAsked = 1;
    const char byte = 1;
    // A full pipe already says the same.
    const ssize_t ignored = write(writeEnd, &byte, 1);
    (void)ignored;
    errno = saved;
}

} // namespace

CStopSignalPipe::CStopSignalPipe()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd = ends[1];
    stopAsked = 0;
    struct sigaction action {};
    action.sa_handler = &Stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &previous[i]);
}

CStopSignalPipe::~CStopSignalPipe()
{
    if (readEnd < 0)
        return;
    // Once a stop came the program is on its way out: one more, from a
    // daemon in a hurry, must not kill it with the old action halfway.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], stopAsked ? &ignore : &previous[i], nullptr);
    close(readEnd);
    close(writeEnd);
    writeEnd = -1;
}
