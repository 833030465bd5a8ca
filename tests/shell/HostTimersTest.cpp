// How long the host's loop sleeps in poll before its next tick. poll counts
// whole milliseconds: a wait cut short wakes the loop before anything is
// due, to find nothing to do and poll again.

#include "HostTimers.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr unsigned kPeriod = 50;

struct WaitCase : NamedCase {
    // Until the tick is due, from the look.
    CHostTimers::Clock::duration left;
    // Cap of the wait.
    std::chrono::milliseconds longest;
    int timeout;
};

class HostTimersWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(HostTimersWaitTest, PollSleepsUntilTheTickIsDueAndNoLess)
{
    const WaitCase& c = GetParam();
    CHostTimers timers;
    int ticks = 0;
    timers.Start(this, 1, kPeriod, [&] { ++ticks; });
    // A tick puts the next exactly one period after the moment it is given.
    const CHostTimers::Clock::time_point fired = CHostTimers::Clock::now() + 1h;
    timers.FireDue(fired);
    ASSERT_EQ(ticks, 1);
    const CHostTimers::Clock::time_point due = fired + std::chrono::milliseconds(kPeriod);

    EXPECT_EQ(timers.PollTimeout(due - c.left, c.longest), c.timeout);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, HostTimersWaitTest,
    ::testing::Values(
        WaitCase{{"FortyNinePointSixMsLeftWaitsFifty"}, 49600us, CHostTimers::kForever, 50},
        WaitCase{{"ATenthOfAMsLeftWaitsOne"}, 100us, CHostTimers::kForever, 1},
        WaitCase{{"WholeMsLeftWaitsJustThose"}, 50ms, CHostTimers::kForever, 50},
        WaitCase{{"DueNowDoesNotWait"}, 0ms, CHostTimers::kForever, 0},
        WaitCase{{"OverdueDoesNotWait"}, -5ms, CHostTimers::kForever, 0},
        WaitCase{{"ShorterCapWins"}, 49600us, 20ms, 20}),
    CaseName());

TEST(HostTimersTest, NoTimerWaitsForeverAndAStoppedOneNoLonger)
{
    CHostTimers timers;
    const CHostTimers::Clock::time_point now = CHostTimers::Clock::now();
    EXPECT_EQ(timers.PollTimeout(now, CHostTimers::kForever), -1);
    timers.Start(this, 1, kPeriod, [] {});
    EXPECT_GT(timers.PollTimeout(now, CHostTimers::kForever), 0);
    timers.Stop(this);
    EXPECT_EQ(timers.PollTimeout(now, CHostTimers::kForever), -1);
}

} // namespace
