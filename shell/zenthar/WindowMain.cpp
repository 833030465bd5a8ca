#include "ProgramStart.h"
#include "ZentharApp.h"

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
    return theApp.Start();
}
