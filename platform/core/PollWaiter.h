#pragma once

#include "LoopWaiter.h"
#include "StopSignalPipe.h"

// The wait on POSIX systems: one poll over the source's descriptor and the
// stop signals' pipe. The signals are caught from construction on.
class CPollWaiter : public CLoopWaiter {
public:
    Woken Wait(const WaitRequest& request, int timeoutMs, Readiness* ready) override;

private:
    CStopSignalPipe stop;
};
