#include "Win32Waiter.h"

#include "WindowsApi.h"

namespace {

// Set by the console's handler thread; one for the process, as the
// handler is.
HANDLE StopEvent()
{
    static HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return stop;
}

BOOL WINAPI OnConsoleStop(DWORD)
{
    SetEvent(StopEvent());
    // Taken: the loop ends and the program returns on its own.
    return TRUE;
}

} // namespace

CWin32Waiter::CWin32Waiter()
{
    StopEvent();
    SetConsoleCtrlHandler(OnConsoleStop, TRUE);
}

CWin32Waiter::~CWin32Waiter()
{
    SetConsoleCtrlHandler(OnConsoleStop, FALSE);
}

Woken CWin32Waiter::Wait(const WaitRequest&, int timeoutMs, Readiness* ready)
{
    *ready = Readiness{};
    HANDLE stop = StopEvent();
    const DWORD timeout = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    // MWMO_INPUTAVAILABLE: messages already in the queue end the wait too,
    // not only those that came since the last look.
    const DWORD woken =
        MsgWaitForMultipleObjectsEx(1, &stop, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0)
        return Woken::StopSignal;
    if (woken == WAIT_FAILED)
        return Woken::Failed;
    ready->input = woken == WAIT_OBJECT_0 + 1;
    return Woken::Ready;
}
