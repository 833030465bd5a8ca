#include "StopSignalPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
int writeEnd = -1;

void Stop(int)
{
    // write may change errno under the code the signal interrupted.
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
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

CStopSignalPipe::~CStopSignalPipe()
{
    if (readEnd < 0)
        return;
    // The program is on its way out, whatever ended its loop (a stop, its
    // window destroyed, a key): a stop now, from a daemon in a hurry or a
    // settings dialog taking its preview pane away, must not kill it
    // halfway with the default action.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (const int signal : kSignals)
        sigaction(signal, &ignore, nullptr);
    close(readEnd);
    close(writeEnd);
    writeEnd = -1;
}
