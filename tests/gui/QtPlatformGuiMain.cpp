// Entry of the Qt platform layer's GUI tests. One Qt application for the
// whole run on a private X server (or a Weston compositor in it), at a device
// pixel ratio of 1.5.

#include "QtOnXvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // --wayland runs the tests on the Weston compositor.
    DisplayKind kind = DisplayKind::X11;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wayland") == 0)
            kind = DisplayKind::Wayland;
    }
    // A fractional device pixel ratio, as on many HiDPI screens.
    setenv("QT_SCALE_FACTOR", "1.5", 1);
    ::testing::AddGlobalTestEnvironment(new QtOnXvfb(argc, argv, kind));
    return RUN_ALL_TESTS();
}
