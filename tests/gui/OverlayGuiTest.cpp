// Overlay mode on a headless sway: the scene over everything on every
// output, the keyboard its own, until the first key ends it with status 0.
// No input device of sway's own: wtype types through a virtual keyboard,
// and the test moves and clicks through a virtual pointer of its own.

#include "ChildProcess.h"
#include "NamedCase.h"
#include "StopCases.h"
#include "SwaySession.h"
#include "VirtualKeyboard.h"
#include "VirtualPointer.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace {

class SwayOverlayGuiTest : public SwaySession {};

TEST_F(SwayOverlayGuiTest, CoversWindowsOnEveryOutputUntilAKeyEndsItWithStatusZero)
{
    ASSERT_EQ(Command({"create_output"}), 0);
    ASSERT_EQ(Command({"output", "HEADLESS-2", "mode", "640x480", "scale", "1"}), 0);
    WindowRect box;
    const std::unique_ptr<ChildProcess> window =
        OpenWindow("HEADLESS-1", SwayServer::kWidth, SwayServer::kHeight, &box);
    ASSERT_NE(window, nullptr) << "no weston-simple-shm window";

    const std::unique_ptr<ChildProcess> zenthar = Zenthar({"--overlay"});
    ASSERT_NE(zenthar, nullptr);
    // Over the window: not a pixel of its white frame left, the scene's
    // ground over most of the output.
    const auto covered = [&](const ScreenImage& shot) {
        return !shot.rgb.empty() && CountInside(shot, box, IsPureWhite) == 0 &&
               shot.Count(IsSceneBlack) > shot.width * shot.height / 2;
    };
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (zenthar->Running() && !covered(Grab("HEADLESS-1")) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(zenthar->Running()) << "ended untouched; stderr: " << zenthar->Stderr();
    EXPECT_TRUE(covered(Grab("HEADLESS-1")))
        << "the scene over the window; stderr: " << zenthar->Stderr();
    EXPECT_TRUE(SphereShown(10s, "HEADLESS-1")) << zenthar->Stderr();
    EXPECT_TRUE(SphereShown(10s, "HEADLESS-2", 640, 480)) << zenthar->Stderr();

    // Nothing touched: it stays.
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(zenthar->Running()) << zenthar->Stderr();
    EXPECT_TRUE(StillMoving("HEADLESS-1", SwayServer::kWidth, SwayServer::kHeight));

    // wtype's keyboard joins the seat as it starts, and the program can
    // take keys only once it has bound that keyboard: a key sent at once
    // may come before. wtype waits a while first.
    const std::unique_ptr<ChildProcess> wtype = Run({"wtype", "-s", "300", "a"});
    ASSERT_NE(wtype, nullptr);
    EXPECT_EQ(wtype->Wait(10s), 0) << wtype->Stderr();
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
    EXPECT_EQ(zenthar->Stderr(), "");
    // The window again, whole.
    const auto shown = [&] {
        return CountInside(Grab("HEADLESS-1"), box, IsPureWhite) >= kWindowFrame * 95 / 100;
    };
    const auto back = std::chrono::steady_clock::now() + 5s;
    while (!shown() && std::chrono::steady_clock::now() < back)
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(shown()) << "the window after the overlay";
    EXPECT_TRUE(window->Running());
}

// Started from a terminal, the overlay comes up while Enter is still down:
// letting go of it is no sign of a person, the next key pressed is.
TEST_F(SwayOverlayGuiTest, AKeyHeldBeforeItStartsEndsItNotWhenLetGoButTheNextPressDoes)
{
    std::string error;
    const std::unique_ptr<VirtualKeyboard> keyboard =
        VirtualKeyboard::Connect(runtimeDir + "/" + sway->Socket(), &error);
    ASSERT_NE(keyboard, nullptr) << error;
    ASSERT_TRUE(keyboard->Press(VirtualKeyboard::kEnter));

    const std::unique_ptr<ChildProcess> zenthar = Zenthar({"--overlay"});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(SphereShown(30s)) << zenthar->Stderr();
    ASSERT_TRUE(keyboard->Release(VirtualKeyboard::kEnter));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(zenthar->Running()) << "ended as the held key was let go; " << zenthar->Stderr();

    ASSERT_TRUE(keyboard->Press(VirtualKeyboard::kA));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
    EXPECT_EQ(zenthar->Stderr(), "");
    EXPECT_TRUE(keyboard->Release(VirtualKeyboard::kA));
}

class SwayOverlayStopGuiTest : public SwaySession,
                               public ::testing::WithParamInterface<StopCase> {};

TEST_P(SwayOverlayStopGuiTest, StopSignalsEndItWithStatusZeroAndNothingOnStderr)
{
    const std::unique_ptr<ChildProcess> zenthar = Zenthar({"--overlay"});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(SphereShown(30s)) << zenthar->Stderr();
    ASSERT_NO_FATAL_FAILURE(SendStops(*zenthar, GetParam()));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
    EXPECT_EQ(zenthar->Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SwayOverlayStopGuiTest, StopCases(), CaseName());

// What the user does, and whether that ends the overlay: only moves from
// where the pointer came in count.
struct TouchCase : NamedCase {
    std::function<bool(VirtualPointer&)> touch;
    bool ends;
};

class SwayOverlayTouchGuiTest : public SwaySession,
                                public ::testing::WithParamInterface<TouchCase> {};

TEST_P(SwayOverlayTouchGuiTest, EndsWithStatusZeroAtAClickOrAMoveOfMoreThanAFewPixels)
{
    const TouchCase& c = GetParam();
    // The pointer is there before the program: it comes in where the cursor
    // rests, with the surface or at the move that does not move it, but
    // never partway through the moves below.
    std::string error;
    const std::unique_ptr<VirtualPointer> pointer =
        VirtualPointer::Connect(runtimeDir + "/" + sway->Socket(), &error);
    ASSERT_NE(pointer, nullptr) << error;
    const std::unique_ptr<ChildProcess> zenthar = Zenthar({"--overlay"});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(SphereShown(30s)) << zenthar->Stderr();
    ASSERT_TRUE(pointer->Move(0, 0));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(zenthar->Running()) << "ended as the pointer came in; " << zenthar->Stderr();

    ASSERT_TRUE(c.touch(*pointer));
    if (c.ends) {
        EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
        EXPECT_EQ(zenthar->Stderr(), "");
    } else {
        std::this_thread::sleep_for(1s);
        EXPECT_TRUE(zenthar->Running()) << zenthar->Stderr();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Touches, SwayOverlayTouchGuiTest,
    ::testing::Values(
        TouchCase{{"Click"}, [](VirtualPointer& p) { return p.Click(); }, true},
        TouchCase{{"LongMove"}, [](VirtualPointer& p) { return p.Move(40, 30); }, true},
        TouchCase{{"ShortMove"}, [](VirtualPointer& p) { return p.Move(2, 1); }, false},
        TouchCase{{"TenAcrossStays"}, [](VirtualPointer& p) { return p.Move(10, 0); }, false},
        TouchCase{{"ElevenAcrossEnds"}, [](VirtualPointer& p) { return p.Move(11, 0); }, true},
        TouchCase{{"TenDownStays"}, [](VirtualPointer& p) { return p.Move(0, 10); }, false},
        TouchCase{{"ElevenDownEnds"}, [](VirtualPointer& p) { return p.Move(0, 11); }, true},
        // 9.9 and 10.6 pixels along the diagonal: neither axis alone is past
        // the slack, and both together are past it only in the second.
        TouchCase{{"SevenBySevenStays"}, [](VirtualPointer& p) { return p.Move(7, 7); }, false},
        TouchCase{{"EightBySevenEnds"}, [](VirtualPointer& p) { return p.Move(8, 7); }, true},
        // Measured from where it came in, not from the move before.
        TouchCase{{"TwoShortMovesAddUp"},
                  [](VirtualPointer& p) { return p.Move(6, 0) && p.Move(5, 0); },
                  true},
        TouchCase{{"ThereAndBackStays"},
                  [](VirtualPointer& p) { return p.Move(9, 0) && p.Move(-9, 0); },
                  false}),
    CaseName());

} // namespace
