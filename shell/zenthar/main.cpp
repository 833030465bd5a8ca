#include "ZentharApp.h"

int main(int argc, char** argv)
{
    // The application object lives on main's stack, not in static storage: a
    // fatal assertion calls exit() from inside an event handler, and static
    // destructors must not tear down windows against a half-dead Qt.
    CZentharApp theApp;
    return theApp.Run(argc, argv);
}
