/*
 * Drains the thread's message queue without blocking, showing each message to the filter before
 * Windows dispatches it.
 */
#include "Win32MessageSource.h"

#include <utility>

CWin32MessageSource::CWin32MessageSource(Filter filter) : filter(std::move(filter)) {}

std::optional<HostEnd> CWin32MessageSource::Dispatch()
{
    MSG message;
    // ended is looked at before each message: once a handler calls End, the later ones stay
    // queued.
    while (!ended && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quitCode = static_cast<int>(message.wParam);
            return HostEnd::WindowGone;
        }
        if (filter && filter(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return ended;
}

std::optional<HostEnd> CWin32MessageSource::PrepareWait(WaitRequest*)
{
    // Nothing to ask: the wait ends for messages already queued as well.
    return ended;
}
