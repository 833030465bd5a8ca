// Entry of the GUI test programs that run Qt in the test process: GoogleTest
// with one Qt application on a private X server for the whole run, or with
// --wayland on a Weston compositor in it.

#include "QtOnXvfb.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    DisplayKind kind = DisplayKind::X11;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wayland") == 0)
            kind = DisplayKind::Wayland;
    }
    ::testing::AddGlobalTestEnvironment(new QtOnXvfb(argc, argv, kind));
    return RUN_ALL_TESTS();
}
