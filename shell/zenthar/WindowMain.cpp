#include "ProgramStart.h"
#include "ZentharApp.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

// zenthar-window: the desktop program's window mode, started by zenthar
// with the same arguments, which it has already checked.
int main(int argc, char** argv)
{
    ProgramOptions options;
    if (const std::optional<int> answered = StartProgram(argc, argv, &options))
        return *answered;
    // The application object lives on main's stack, not in static storage: a
    // fatal assertion calls exit() from inside an event handler, and static
    // destructors must not tear down windows against a half-dead Qt.
    CZentharApp theApp(options, argc > 0 ? argv[0] : nullptr);
    const int status = theApp.Start();
    // Qt 6.4's Wayland plug-in may never finish its teardown: it waits for
    // its event thread, which can be left waiting in wl_display_read_events
    // for a read that no thread will make (more often on a busy machine).
    // With the window gone and the leak check done, nothing is left to tear
    // down that the end of the process does not.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
