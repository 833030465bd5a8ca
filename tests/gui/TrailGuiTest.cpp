// The program left running for a while, on X11 at the size of the whole
// screen and on Wayland at the size it opens with, then frozen and
// photographed: the screen must show the sphere as one frame draws it and
// nothing where the frames before drew it. Frames redraw only what changes,
// so a part left out of a frame's clear, its read-back or its presentation
// stays on the screen as a trail. In the first seconds of a cycle the sphere
// is whole and alone on the black ground and every frame carries it on
// along its orbit: one frame's picture of it is about round and filled,
// while a trail stretches what is coloured into a long smear.

#include "ChildProcess.h"
#include "DisplaySessions.h"
#include "PrivateDisplay.h"
#include "SceneChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Lets the program run until the sphere shows and about 30 frames more (the
// sphere has moved on by more than its own width and no quad has come loose
// yet: the first does after 51 frames), then freezes it and looks.
template <typename WhereFunction>
void ExpectOnlyTheCurrentFrame(XScreen& screen, ChildProcess& program, WhereFunction where)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (screen.Grab(where()).Count(IsSphereColour) <= 500) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "no sphere on the screen; stderr: " << program.Stderr();
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(program.Signal(SIGSTOP));
    // What the program sent before it stopped reaches the screen.
    std::this_thread::sleep_for(300ms);
    const ColouredArea area = FindColoured(screen.Grab(where()));
    program.Signal(SIGCONT);

    EXPECT_TRUE(OneFrameOfTheWholeSphere(area));
}

template <typename SessionType>
class TrailGuiTest : public ::testing::Test {
protected:
    static constexpr DisplayKind kKind = SessionType::kind;

    static void SetUpTestSuite()
    {
        std::string error;
        display = PrivateDisplay::Start(kKind, &error);
        ASSERT_NE(display, nullptr) << error;
    }
    static void TearDownTestSuite() { display.reset(); }

    static inline std::unique_ptr<PrivateDisplay> display;
};

TYPED_TEST_SUITE(TrailGuiTest, Sessions, SessionName);

TYPED_TEST(TrailGuiTest, OnlyTheCurrentFrameIsOnTheScreen)
{
    ASSERT_NE(this->display, nullptr);
    XScreen& screen = this->display->Screen();
    ChildProcess::Environment environment = this->display->Environment();
    environment["QT_QPA_PLATFORM"] = std::nullopt;
    environment["QT_LOGGING_RULES"] = std::nullopt;
    const std::unique_ptr<ChildProcess> program =
        ChildProcess::Start({ZENTHAR_EXECUTABLE}, environment);
    ASSERT_NE(program, nullptr);

    const bool x11 = TestFixture::kKind == DisplayKind::X11;
    const std::optional<unsigned long> window =
        screen.FindWindow(x11 ? "Zenthar" : WestonServer::kOutputTitle, 20s);
    ASSERT_TRUE(window.has_value()) << "no window; stderr: " << program->Stderr();
    if (x11) {
        const WindowRect whole = screen.RootRect();
        screen.Resize(*window, whole.width, whole.height);
    }

    ExpectOnlyTheCurrentFrame(screen, *program, [&] { return screen.Rect(*window); });
}

// Screensaver mode sends its frames through Xlib, not Qt: the same look at
// the root window, which it fills.
TEST(TrailScreensaverGuiTest, OnlyTheCurrentFrameIsOnTheRootWindow)
{
    std::string error;
    const std::unique_ptr<PrivateDisplay> display = PrivateDisplay::Start(DisplayKind::X11, &error);
    ASSERT_NE(display, nullptr) << error;
    XScreen& screen = display->Screen();
    ChildProcess::Environment environment = display->Environment();
    environment["XSCREENSAVER_WINDOW"] = std::nullopt;
    const std::unique_ptr<ChildProcess> program =
        ChildProcess::Start({ZENTHAR_EXECUTABLE, "--root"}, environment);
    ASSERT_NE(program, nullptr);

    ExpectOnlyTheCurrentFrame(screen, *program, [&] { return screen.RootRect(); });
}

} // namespace
