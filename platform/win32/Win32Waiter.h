#pragma once

#include "LoopWaiter.h"

// The host loop's wait on Windows: for the thread's messages, the time and
// the stop requests together. Windows' stop requests to a program with a
// console (Ctrl+C, Ctrl+Break, the console closed, log-off, shut-down) are
// caught from construction on, as the POSIX stop signals are; the descriptor
// a request names has no meaning here.
class CWin32Waiter : public CLoopWaiter {
public:
    CWin32Waiter();
    ~CWin32Waiter() override;
    CWin32Waiter(const CWin32Waiter&) = delete;
    CWin32Waiter& operator=(const CWin32Waiter&) = delete;

    Woken Wait(const WaitRequest& request, int timeoutMs, Readiness* ready) override;
};
