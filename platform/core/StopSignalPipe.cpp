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

void Stop(int)
{
    const int saved = errno;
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
    // A stop came: the program is on its way out, and a second stop on the
    // heels of the first (a daemon that asks twice) must not kill it on the
    // way. Otherwise the signals are as they were.
    char byte;
    const bool stopping = read(readEnd, &byte, 1) == 1;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], stopping ? &ignore : &previous[i], nullptr);
    close(readEnd);
    close(writeEnd);
    writeEnd = -1;
}
