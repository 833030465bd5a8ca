// A broken invariant ends the process with one line on stderr and status 1,
// whatever the build type, after what the trace had written so far. Each case
// runs in a death test's child.

#include "tracing/FatalAssert.h"
#include "tracing/Trace.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

TEST(FatalAssertDeathTest, WritesFileAndLineThenExitsWithOne)
{
    const int line = __LINE__ + 1;
    EXPECT_EXIT(ZEN_ASSERT(1 + 1 == 3), ::testing::ExitedWithCode(1),
                "^Assertion failed in File " + std::string(__FILE__) + " Line " +
                    std::to_string(line) + "\n$");
}

// The fix is for whoever reads the check; the line on stderr is as ever.
TEST(FatalAssertDeathTest, CheckWithAFixWritesTheSameLine)
{
    const int line = __LINE__ + 1;
    EXPECT_EXIT(ZEN_ASSERT(1 + 1 == 3, "count again"), ::testing::ExitedWithCode(1),
                "^Assertion failed in File " + std::string(__FILE__) + " Line " +
                    std::to_string(line) + "\n$");
}

TEST(FatalAssertDeathTest, PassingCheckDoesNothing)
{
    EXPECT_EXIT(
        {
            ZEN_ASSERT(2 + 2 == 4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST(FatalAssertDeathTest, FlushesEarlierTraceOutputFirst)
{
    // Trace output shares std::cerr's buffer, so it comes out in order.
    EXPECT_EXIT(
        {
            CTrace trace(std::cerr.rdbuf());
            trace.On();
            TraceScope scope(trace, "before");
            FatalAssertion("where.cpp", 7);
        },
        ::testing::ExitedWithCode(1),
        "^\\+-BEGIN before\nAssertion failed in File where.cpp Line 7\n$");
}

} // namespace
