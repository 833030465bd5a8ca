#pragma once

// SIGTERM, SIGINT and SIGHUP as a readable descriptor: a screensaver daemon
// ends its hack with a signal, and the hack must then stop like one that was
// closed (status 0, nothing left behind), not die. The handler only writes a
// byte to a pipe, so it is safe on whichever thread the signal lands on
// (Mesa runs threads of its own). Installed for the process; from
// destruction on the signals are ignored while the program ends.
class CStopSignalPipe {
public:
    CStopSignalPipe();
    ~CStopSignalPipe();
    CStopSignalPipe(const CStopSignalPipe&) = delete;
    CStopSignalPipe& operator=(const CStopSignalPipe&) = delete;

    // Readable once a signal came; -1 when the pipe could not be made.
    int Fd() const { return readEnd; }

private:
    int readEnd = -1;
};
