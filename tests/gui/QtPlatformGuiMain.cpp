// Entry of the Qt platform layer's GUI tests. One Qt application for the
// whole run on a private X server (or a Weston compositor in it), at a device
// pixel ratio of 1.5.

#include "QtOnXvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A fractional device pixel ratio, as on many HiDPI screens.
    setenv("QT_SCALE_FACTOR", "1.5", 1);
    ::testing::AddGlobalTestEnvironment(new QtOnXvfb(argc, argv));
    return RUN_ALL_TESTS();
}
