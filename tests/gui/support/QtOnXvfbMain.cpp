// Entry of the GUI test programs that run Qt in the test process: GoogleTest
// with one Qt application on a private X server for the whole run.

#include "QtOnXvfb.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new QtOnXvfb(argc, argv, DisplayKind::X11));
    return RUN_ALL_TESTS();
}
