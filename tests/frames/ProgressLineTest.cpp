// The progress line's text: the bar, the count, the rate and the time left,
// from a table of states a long run passes through. Drawing it on a terminal
// is left to the program's own test.

#include "ProgressLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgressLineTest, ShowsCountRateAndTimeLeft)
{
    const struct {
        int done;
        int total;
        double seconds;
        std::string line;
    } cases[] = {
        {0, 2142, 0.0, "[....................] 0/2142 frames"},
        {0, 2142, 3.0, "[....................] 0/2142 frames"},
        {108, 2142, 1.0, "[#...................] 108/2142 frames, 108.0 frames/s, 0:19 left"},
        {1071, 2142, 50.0, "[##########..........] 1071/2142 frames, 21.4 frames/s, 0:50 left"},
        {1, 10000, 1.0, "[....................] 1/10000 frames, 1.0 frames/s, 2:46:39 left"},
        {3, 3, 0.5, "[####################] 3/3 frames, 6.0 frames/s, 0:00 left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine::Format(c.done, c.total, c.seconds), c.line)
            << c.done << " of " << c.total;
}

} // namespace
