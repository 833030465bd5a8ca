#pragma once

#include "CommandLine.h"
#include "ViewSetup.h"

#include <optional>

// One way the program shows its scene: a window of its own, another
// client's X window, the outputs of a Wayland compositor. Start() is the one
// start-up they share; a mode writes only how it reaches its window system
// and which surfaces it makes there:
//   Open()  what can refuse at once, before Mesa starts (the display asked
//           for, the connection, what the compositor offers);
//   Run()   runs while Mesa starts: the surfaces, each view made through
//           Views(), then the loop until it ends, and the views destroyed.
// Either reports a fault with ProgramFault and gives its status. The
// connection stays open until the mode is destroyed, after Start().
class CProgramMode {
public:
    virtual ~CProgramMode();
    CProgramMode(const CProgramMode&) = delete;
    CProgramMode& operator=(const CProgramMode&) = delete;

    // The exit status: Open, the frame rate's font, Mesa's start-up begun on
    // a thread of its own, Run and, in a sanitizer build, the leak check
    // while Mesa's driver is still loaded.
    int Start();

protected:
    // severalViews: one process shows more than one view at a time.
    CProgramMode(const ProgramOptions& options, bool severalViews);

    // nullopt: go on; else the exit status, its line written.
    virtual std::optional<int> Open() = 0;
    // The exit status.
    virtual int Run() = 0;

    CViewSetup& Views() { return views; }
    const ProgramOptions& Options() const { return options; }

private:
    const ProgramOptions options;
    CViewSetup views;
};
