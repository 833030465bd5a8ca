// The host loop every window system runs: the order of a turn's steps, what
// ends it, the wait it asks for, and the POSIX wait with its stop signals.

#include "HostLoop.h"
#include "NamedCase.h"
#include "PollWaiter.h"
#include "StopSignalPipe.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A source that says what it is told and notes each step as it comes.
class CScriptedSource : public CLoopSource {
public:
    std::optional<HostEnd> Dispatch() override
    {
        steps += "dispatch ";
        return dispatchEnd;
    }
    void Paint() override { steps += "paint "; }
    std::optional<HostEnd> PrepareWait(WaitRequest* request) override
    {
        steps += "prepare ";
        request->queued = queued;
        request->descriptor = 7;
        return prepareEnd;
    }
    std::optional<HostEnd> FinishWait(const Readiness& ready) override
    {
        steps += std::string("finish(") + (ready.input ? "input" : "") +
                 (ready.hungUp ? "hung-up" : "") + ") ";
        return finishEnd;
    }

    std::optional<HostEnd> dispatchEnd;
    bool queued = false;
    std::optional<HostEnd> prepareEnd;
    std::optional<HostEnd> finishEnd;
    std::string steps;
};

// A wait that returns at once as it is told, noting what it was asked.
class CScriptedWaiter : public CLoopWaiter {
public:
    CScriptedWaiter(std::string* steps, std::vector<int>* timeouts)
        : steps(steps), timeouts(timeouts)
    {
    }
    Woken Wait(const WaitRequest& request, int timeoutMs, Readiness* ready) override
    {
        *steps += "wait ";
        timeouts->push_back(timeoutMs);
        if (request.descriptor == 7)
            *ready = woken;
        return how;
    }

    std::string* steps;
    std::vector<int>* timeouts;
    Woken how = Woken::Ready;
    Readiness woken;
};

struct TurnCase : NamedCase {
    std::optional<HostEnd> dispatchEnd;
    bool queued;
    std::optional<HostEnd> prepareEnd;
    Woken woken;
    Readiness ready;
    std::optional<HostEnd> finishEnd;
    // The turn's end, and the steps it took.
    std::optional<HostEnd> end;
    const char* steps;
};

class HostLoopTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(HostLoopTurn, TakesItsStepsInOrderAndEndsAsTheyTell)
{
    const TurnCase& c = GetParam();
    CScriptedSource source;
    std::vector<int> timeouts;
    auto waiter = std::make_unique<CScriptedWaiter>(&source.steps, &timeouts);
    waiter->how = c.woken;
    waiter->woken = c.ready;
    source.dispatchEnd = c.dispatchEnd;
    source.queued = c.queued;
    source.prepareEnd = c.prepareEnd;
    source.finishEnd = c.finishEnd;
    CHostLoop loop(std::move(waiter));
    loop.Timers().Start(this, 1, 1000, [&] { source.steps += "tick "; });

    EXPECT_EQ(loop.Turn(source, 5ms), c.end);
    EXPECT_EQ(source.steps, c.steps);
}

const std::optional<HostEnd> kGoesOn;

INSTANTIATE_TEST_SUITE_P(
    Cases, HostLoopTurn,
    ::testing::Values(TurnCase{{"AQuietTurnWaitsOnceAndGoesOn"},
                               kGoesOn,
                               false,
                               kGoesOn,
                               Woken::Ready,
                               {},
                               kGoesOn,
                               kGoesOn,
                               "dispatch paint prepare wait finish() "},
                      // A window that went is neither painted nor waited on.
                      TurnCase{{"AnEndAmongTheEventsEndsTheTurnAtOnce"},
                               HostEnd::WindowGone,
                               false,
                               kGoesOn,
                               Woken::Ready,
                               {},
                               kGoesOn,
                               HostEnd::WindowGone,
                               "dispatch "},
                      // A wait would not see what is queued already, and might never end.
                      TurnCase{{"QueuedEventsTurnAgainWithoutAWait"},
                               kGoesOn,
                               true,
                               kGoesOn,
                               Woken::Ready,
                               {},
                               kGoesOn,
                               kGoesOn,
                               "dispatch paint prepare "},
                      TurnCase{{"AFlushThatFailsEndsBeforeTheWait"},
                               kGoesOn,
                               false,
                               HostEnd::ConnectionLost,
                               Woken::Ready,
                               {},
                               kGoesOn,
                               HostEnd::ConnectionLost,
                               "dispatch paint prepare "},
                      TurnCase{{"WhatTheWaitBroughtIsReadAndMayEndTheLoop"},
                               kGoesOn,
                               false,
                               kGoesOn,
                               Woken::Ready,
                               {false, true},
                               HostEnd::ConnectionLost,
                               HostEnd::ConnectionLost,
                               "dispatch paint prepare wait finish(hung-up) "},
                      // The source must still let go of the read it prepared (libwayland
                      // waits for that), and reads nothing.
                      TurnCase{{"AStopSignalEndsTheLoopAfterTheSourceFinishedItsWait"},
                               kGoesOn,
                               false,
                               kGoesOn,
                               Woken::StopSignal,
                               {true, false},
                               kGoesOn,
                               HostEnd::StopSignal,
                               "dispatch paint prepare wait finish() "},
                      TurnCase{{"AFailedWaitEndsTheLoopAfterTheSourceFinishedItsWait"},
                               kGoesOn,
                               false,
                               kGoesOn,
                               Woken::Failed,
                               {true, false},
                               kGoesOn,
                               HostEnd::WaitFailed,
                               "dispatch paint prepare wait finish() "}),
    CaseName());

// A tick's invalidation is painted in the turn it fires in, not a whole wait
// later; the wait ends by the next tick and never later than the caller
// allows.
TEST(HostLoop, TicksBeforeThePaintAndWaitsNoLongerThanTheNextTick)
{
    CScriptedSource source;
    std::vector<int> timeouts;
    CHostLoop loop(std::make_unique<CScriptedWaiter>(&source.steps, &timeouts));
    loop.Timers().Start(this, 1, 0, [&] { source.steps += "tick "; });
    EXPECT_EQ(loop.Turn(source, CHostTimers::kForever), std::nullopt);
    EXPECT_EQ(source.steps, "dispatch tick paint prepare wait finish() ");

    loop.Timers().Start(this, 1, 50, [] {});
    loop.Turn(source, CHostTimers::kForever);
    ASSERT_EQ(timeouts.size(), 2u);
    EXPECT_GT(timeouts[1], 0);
    EXPECT_LE(timeouts[1], 50);

    loop.Turn(source, 10ms);
    EXPECT_EQ(timeouts.back(), 10);

    loop.Timers().Stop(this);
    loop.Turn(source, CHostTimers::kForever);
    EXPECT_EQ(timeouts.back(), -1) << "no timer and no limit: the wait has no end";
}

// The poll over a real pipe, as a window system's connection.
class PollWaiterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(ends), 0); }
    void TearDown() override
    {
        for (int end : ends) {
            if (end >= 0)
                close(end);
        }
    }

    Woken Wait(int timeoutMs, Readiness* ready)
    {
        WaitRequest request;
        request.descriptor = ends[0];
        return waiter.Wait(request, timeoutMs, ready);
    }

    int ends[2] = {-1, -1};
    CPollWaiter waiter;
};

TEST_F(PollWaiterTest, TellsInputAndAHangUpApartFromTheTimeRunningOut)
{
    Readiness ready;
    EXPECT_EQ(Wait(1, &ready), Woken::Ready);
    EXPECT_FALSE(ready.input);
    EXPECT_FALSE(ready.hungUp);

    ASSERT_EQ(write(ends[1], "x", 1), 1);
    ready = Readiness{};
    EXPECT_EQ(Wait(-1, &ready), Woken::Ready);
    EXPECT_TRUE(ready.input);

    char byte;
    ASSERT_EQ(read(ends[0], &byte, 1), 1);
    close(ends[1]);
    ends[1] = -1;
    ready = Readiness{};
    EXPECT_EQ(Wait(-1, &ready), Woken::Ready);
    EXPECT_TRUE(ready.hungUp);
}

TEST_F(PollWaiterTest, AStopSignalEndsTheWaitAndNotTheProcess)
{
    ASSERT_EQ(raise(SIGTERM), 0);
    Readiness ready;
    EXPECT_EQ(Wait(-1, &ready), Woken::StopSignal);
    // It stays said: every later wait ends at once too.
    EXPECT_EQ(Wait(-1, &ready), Woken::StopSignal);
}

struct AfterThePipeCase : NamedCase {
    // Whether a stop came while the pipe was there.
    bool stopped;
};

class StopSignalsAfterThePipe : public ::testing::TestWithParam<AfterThePipeCase> {};

void Noted(int) {}

// A daemon may ask twice: the second stop comes while the program tears
// down, after the pipe went, and must not kill it (status 0, not SIGTERM's).
// Nor may the first, when the loop ended for another cause (a settings
// dialog takes the preview pane's window away, then stops the hack).
TEST_P(StopSignalsAfterThePipe, AreIgnoredWhateverEndedTheLoop)
{
    struct sigaction noted {};
    noted.sa_handler = &Noted;
    sigemptyset(&noted.sa_mask);
    struct sigaction original {};
    ASSERT_EQ(sigaction(SIGTERM, &noted, &original), 0);
    {
        CStopSignalPipe stop;
        if (GetParam().stopped) {
            ASSERT_EQ(raise(SIGTERM), 0);
        }
    }
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    // Survived either way.
    ASSERT_EQ(raise(SIGTERM), 0);
    sigaction(SIGTERM, &original, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, StopSignalsAfterThePipe,
                         ::testing::Values(AfterThePipeCase{{"AfterAStop"}, true},
                                           AfterThePipeCase{{"WithNoStop"}, false}),
                         CaseName());

} // namespace
