#include "X11Errors.h"

#include "tracing/ProgramFault.h"

#include <unistd.h>

namespace {

// Set by the handler, which Xlib calls on the thread that reads the reply.
// Only the event loop's thread talks to the display.
int trapped = 0;
bool trapping = false;

int RecordError(Display*, XErrorEvent* event)
{
    if (trapping && trapped == 0)
        trapped = event->error_code;
    return 0;
}

int ConnectionLost(Display*)
{
    // Xlib exits after this handler returns; say why, once, and go.
    _exit(ProgramFault(1, "lost the connection to the X server"));
}

} // namespace

void InstallX11ErrorHandler()
{
    XSetErrorHandler(&RecordError);
    XSetIOErrorHandler(&ConnectionLost);
}

CX11ErrorTrap::CX11ErrorTrap(Display* display) : display(display)
{
    XSync(display, False);
    trapped = 0;
    trapping = true;
}

CX11ErrorTrap::~CX11ErrorTrap()
{
    trapping = false;
}

int CX11ErrorTrap::Sync()
{
    XSync(display, False);
    return trapped;
}
