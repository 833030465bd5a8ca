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

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Where the sphere-coloured pixels of a picture are.
struct ColouredArea {
    int count = 0;
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

// The sphere-coloured pixels inside the view, the box of the scene's black
// ground: icons of the window's frame and of the desktop stay out.
ColouredArea FindColoured(const ScreenImage& image, const WindowRect& rect)
{
    auto pixel = [&](int x, int y) {
        return &image.rgb[(std::size_t(y) * std::size_t(rect.width) + std::size_t(x)) * 3];
    };
    // Rows and columns that are mostly black belong to the view; a few
    // black pixels of an icon or the pointer do not make one.
    std::vector<int> blackInRow(std::size_t(rect.height), 0);
    std::vector<int> blackInColumn(std::size_t(rect.width), 0);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const std::uint8_t* p = pixel(x, y);
            if (IsSceneBlack(p[2], p[1], p[0])) {
                ++blackInRow[std::size_t(y)];
                ++blackInColumn[std::size_t(x)];
            }
        }
    }
    int viewLeft = rect.width;
    int viewTop = rect.height;
    int viewRight = -1;
    int viewBottom = -1;
    for (int y = 0; y < rect.height; ++y) {
        if (4 * blackInRow[std::size_t(y)] > rect.width) {
            viewTop = std::min(viewTop, y);
            viewBottom = std::max(viewBottom, y);
        }
    }
    for (int x = 0; x < rect.width; ++x) {
        if (4 * blackInColumn[std::size_t(x)] > rect.height) {
            viewLeft = std::min(viewLeft, x);
            viewRight = std::max(viewRight, x);
        }
    }
    ColouredArea area;
    area.left = rect.width;
    area.top = rect.height;
    for (int y = viewTop; y <= viewBottom; ++y) {
        for (int x = viewLeft; x <= viewRight; ++x) {
            const std::uint8_t* p = pixel(x, y);
            if (!IsSphereColour(p[0], p[1], p[2]))
                continue;
            ++area.count;
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
        }
    }
    return area;
}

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
    const WindowRect rect = where();
    const ColouredArea area = FindColoured(screen.Grab(rect), rect);
    program.Signal(SIGCONT);

    ASSERT_GT(area.count, 500) << "the sphere is on the screen";
    const int width = area.right - area.left + 1;
    const int height = area.bottom - area.top + 1;
    EXPECT_LE(width, height * 13 / 10) << "coloured " << width << " x " << height;
    EXPECT_LE(height, width * 13 / 10) << "coloured " << width << " x " << height;
    // Not all of the box: the quads of pale colours do not count as coloured.
    EXPECT_GE(area.count * 10, width * height * 4)
        << area.count << " coloured pixels in " << width << " x " << height;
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
