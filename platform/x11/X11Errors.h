#pragma once

#include <X11/Xlib.h>

// X errors must never end the program: a window we draw into belongs to
// another client and may vanish at any moment, and Xlib's default handler
// would exit on the first request about it. Installed once; errors outside a
// trap are dropped (the DestroyNotify that follows is what counts).
void InstallX11ErrorHandler();

// Catches the errors of the requests made while it lives.
class CX11ErrorTrap {
public:
    // Flushes what went before, so that its errors are not caught here.
    explicit CX11ErrorTrap(Display* display);
    ~CX11ErrorTrap();
    CX11ErrorTrap(const CX11ErrorTrap&) = delete;
    CX11ErrorTrap& operator=(const CX11ErrorTrap&) = delete;

    // Waits for the server to answer everything asked so far and gives the
    // first error code since the trap was set, or 0 (Success).
    int Sync();

private:
    Display* display;
};
