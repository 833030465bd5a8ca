// The Qt implementation of the platform layer on a real X server, or on a
// Wayland compositor in it with --wayland, at a device pixel ratio of 1.5:
// formats, contexts and their back buffers, what a swap puts on the screen,
// sizes, timers, paints and typed characters.

#include "DC.h"
#include "EglContext.h"
#include "NamedCase.h"
#include "OpenGLStartup.h"
#include "PixelFormatRequest.h"
#include "QtOnXvfb.h"
#include "QtPlatform.h"
#include "Wnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPalette>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

// A window that only notes the events the platform delivers.
class CRecordingWnd : public CWnd {
public:
    using CWnd::CWnd;

    void OnSize(unsigned nType, int cx, int cy) override
    {
        sizes.emplace_back(cx, cy);
        CWnd::OnSize(nType, cx, cy);
    }
    void OnPaint() override
    {
        ++paints;
        if (onPaint)
            onPaint();
        CWnd::OnPaint();
    }
    void OnTimer(std::uintptr_t nIDEvent) override { timers.push_back(nIDEvent); }
    void OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override
    {
        characters.push_back(nChar);
        CWnd::OnChar(nChar, nRepCnt, nFlags);
    }
    bool OnEraseBkgnd(CDC* pDC) override
    {
        ++erases;
        return CWnd::OnEraseBkgnd(pDC);
    }

    std::vector<std::pair<int, int>> sizes;
    int paints = 0;
    std::vector<std::uintptr_t> timers;
    std::vector<unsigned> characters;
    int erases = 0;
    std::function<void()> onPaint;
};

// The swap test's colours: red all over, green in the top right quarter.
bool IsRed(const std::uint8_t* p)
{
    return p[0] == 255 && p[1] == 0 && p[2] == 0;
}

bool IsGreen(const std::uint8_t* p)
{
    return p[0] == 0 && p[1] == 255 && p[2] == 0;
}

const std::uint8_t* PixelAt(const ScreenImage& picture, const WindowRect& screen, int x, int y)
{
    return &picture.rgb[3 * (static_cast<std::size_t>(y) * screen.width + x)];
}

// Where the window is on the screen, the compositor's or the X server's,
// seen from its colours; relative to the screen, empty when none shows.
WindowRect Footprint(const ScreenImage& picture, const WindowRect& screen)
{
    int left = screen.width;
    int top = screen.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const std::uint8_t* p = PixelAt(picture, screen, x, y);
            if (IsRed(p) || IsGreen(p)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return WindowRect();
    return WindowRect{left, top, right - left + 1, bottom - top + 1};
}

// The window's pixels not of their quarter's colour. Where a rounded device
// size puts the inner edges may differ by a pixel; the window's own edges,
// which its footprint shows, may not.
int OffTheirQuarter(const ScreenImage& picture, const WindowRect& screen, const WindowRect& window)
{
    const int midX = window.width / 2;
    const int midY = window.height / 2;
    int misplaced = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            if (std::abs(x - midX) <= 1 || std::abs(y - midY) <= 1)
                continue;
            const std::uint8_t* p = PixelAt(picture, screen, window.x + x, window.y + y);
            const bool inTopRight = x >= midX && y < midY;
            if (!(inTopRight ? IsGreen(p) : IsRed(p)))
                ++misplaced;
        }
    }
    return misplaced;
}

class QtPlatformGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CREATESTRUCT cs;
        cs.lpszClass =
            platform.RegisterWndClass(WNDCLASSDESC{CS_HREDRAW | CS_VREDRAW, SystemCursor::Arrow});
        ASSERT_TRUE(platform.CreateWindowHandle(wnd, cs));
        hDC = platform.GetDC();
    }

    void TearDown() override
    {
        platform.ReleaseDC(hDC);
        platform.ReleaseCurrent();
        platform.DestroyWindowHandle();
    }

    // Gives the window its pixel format and shows it.
    void SetUpWindow()
    {
        const int format = platform.ChoosePixelFormat(hDC, &request);
        ASSERT_GT(format, 0);
        ASSERT_TRUE(platform.SetPixelFormat(hDC, format, &request));
        ShowWindow();
    }

    void ShowWindow()
    {
        platform.Widget()->resize(200, 100);
        platform.Widget()->show();
        ASSERT_TRUE(WaitUntil(
            [this] { return platform.Widget()->windowHandle()->isExposed() && wnd.paints > 0; },
            5s));
    }

    CQtPlatform platform;
    CRecordingWnd wnd{platform};
    HDC hDC = nullptr;
    PIXELFORMATDESCRIPTOR request = ViewPixelFormatRequest();
};

TEST_F(QtPlatformGuiTest, ChoosesADoubleBufferedRgbaFormatWithDepthAndKeepsIt)
{
    const int format = platform.ChoosePixelFormat(hDC, &request);
    ASSERT_GT(format, 0);
    PIXELFORMATDESCRIPTOR described;
    ASSERT_GE(platform.DescribePixelFormat(hDC, format, sizeof(described), &described), format);

    EXPECT_EQ(described.dwFlags, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
    EXPECT_EQ(described.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(described.cColorBits, 24);
    EXPECT_GE(described.cDepthBits, 16);

    ASSERT_TRUE(platform.SetPixelFormat(hDC, format, &request));
    EXPECT_EQ(platform.GetPixelFormat(hDC), format);
    EXPECT_FALSE(platform.SetPixelFormat(hDC, format, &request)) << "a window's format is set once";
    EXPECT_EQ(platform.GetLastError(), kErrorInvalidPixelFormat);

    // What the context made for the window really has.
    const HGLRC hRC = platform.CreateContext(hDC);
    ASSERT_NE(hRC, nullptr);
    ASSERT_TRUE(platform.MakeCurrent(hDC, hRC));
    GLint red = 0;
    GLint depth = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(red, described.cRedBits);
    EXPECT_EQ(depth, described.cDepthBits);
    EXPECT_TRUE(platform.ReleaseCurrent());
    EXPECT_FALSE(CEglContext::AnyCurrent());
    EXPECT_TRUE(platform.DeleteContext(hRC));
}

// EGL's own question, declared here rather than through its header, which
// brings Xlib's macros into a Qt test; an EGLContext is a pointer.
extern "C" void* eglGetCurrentContext();

// The context the start-up thread's warm-up found current, and how often it
// ran.
std::atomic<int> warmUps{0};
std::atomic<void*> warmedContext{nullptr};

void RecordingWarmUp()
{
    ++warmUps;
    warmedContext = eglGetCurrentContext();
}

// Mesa's start-up begun early is only worth it if the view's format comes
// from it, warmed up on the very context the view then makes current; one
// begun for another depth is left alone.
TEST_F(QtPlatformGuiTest, ChoosingAFormatTakesTheProbeBegunForItsDepth)
{
    for (const int begunDepth : {static_cast<int>(request.cDepthBits), 16}) {
        SCOPED_TRACE(begunDepth);
        CQtPlatform fresh;
        CRecordingWnd freshWnd{fresh};
        CREATESTRUCT cs;
        cs.lpszClass = fresh.RegisterWndClass(WNDCLASSDESC{0, SystemCursor::Arrow});
        ASSERT_TRUE(fresh.CreateWindowHandle(freshWnd, cs));
        warmUps = 0;
        warmedContext = nullptr;
        const COpenGLStartup startup(begunDepth, &RecordingWarmUp);

        const int format = fresh.ChoosePixelFormat(fresh.GetDC(), &request);
        ASSERT_GT(format, 0);

        std::optional<ProbedPixelFormat> left;
        const bool leftOver = COpenGLStartup::Take(begunDepth, &left);
        EXPECT_EQ(leftOver, begunDepth != request.cDepthBits);
        if (leftOver) {
            ASSERT_TRUE(left.has_value());
            EXPECT_EQ(left->described.cDepthBits, begunDepth);
        }
        EXPECT_EQ(warmUps, 1);
        EXPECT_NE(warmedContext, nullptr);
        // The start-up thread let go of the context it warmed up, and the
        // view's is that one exactly when the view took the probe.
        ASSERT_TRUE(fresh.SetPixelFormat(fresh.GetDC(), format, &request));
        const HGLRC hRC = fresh.CreateContext(fresh.GetDC());
        ASSERT_NE(hRC, nullptr);
        EXPECT_TRUE(fresh.MakeCurrent(fresh.GetDC(), hRC));
        EXPECT_EQ(eglGetCurrentContext() == warmedContext, !leftOver);
        fresh.ReleaseCurrent();
        fresh.DeleteContext(hRC);
        fresh.DestroyWindowHandle();
    }
}

// Each paint fills the window's viewport, in the size the window was last
// told, red with a green top right quarter. A back buffer of any other size
// than the window's would move the edges or leave a strip; one shown the
// wrong way up would put the quarter at the bottom.
TEST_F(QtPlatformGuiTest, SwapPutsTheBackBufferOnEveryPixelOfTheWindow)
{
    const int format = platform.ChoosePixelFormat(hDC, &request);
    ASSERT_TRUE(platform.SetPixelFormat(hDC, format, &request));
    const HGLRC hRC = platform.CreateContext(hDC);
    ASSERT_NE(hRC, nullptr);
    int swaps = 0;
    wnd.onPaint = [&] {
        ASSERT_TRUE(platform.MakeCurrent(hDC, hRC));
        ASSERT_FALSE(wnd.sizes.empty());
        glViewport(0, 0, wnd.sizes.back().first, wnd.sizes.back().second);
        // Alpha 0, as the scene's clear colour has: the window must still
        // show the colours, opaque.
        glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(0.0f, 1.0f, 0.0f, 0.0f);
        glRectf(0.0f, 0.0f, 1.0f, 1.0f);
        if (platform.SwapBuffers(hDC))
            ++swaps;
        platform.ReleaseCurrent();
    };
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    // A size that does not scale to whole device pixels.
    platform.Widget()->resize(201, 101);
    ASSERT_TRUE(WaitUntil(
        [&] { return !wnd.sizes.empty() && wnd.sizes.back().first == 302 && swaps >= 2; }, 3s));

    const WindowRect screen = QtOnXvfb::ScreenRect();
    const auto grab = [&] { return QtOnXvfb::Screen().Grab(screen); };
    // A compositor draws its pointer into the picture: put it in a corner of
    // the screen the window is not near. A pointer cannot hide a whole edge,
    // so the first picture shows where the window is well enough.
    const WindowRect first = Footprint(grab(), screen);
    const int clear = 64;
    const bool nearTopLeft = first.x < clear && first.y < clear;
    QtOnXvfb::Screen().MovePointer(screen.x + (nearTopLeft ? screen.width - clear : 0),
                                   screen.y + (nearTopLeft ? screen.height - clear : 0));

    WindowRect window;
    int misplaced = -1;
    WaitUntil(
        [&] {
            const ScreenImage picture = grab();
            window = Footprint(picture, screen);
            misplaced = OffTheirQuarter(picture, screen, window);
            return window.width == 302 && window.height == 152 && misplaced == 0;
        },
        3s);
    EXPECT_EQ(window.width, 302);
    EXPECT_EQ(window.height, 152);
    EXPECT_EQ(misplaced, 0) << "pixels of the window off their quarter's colour";

    EXPECT_FALSE(platform.SwapBuffers(hDC)) << "there is nothing to paint on outside a paint";
    EXPECT_EQ(platform.GetLastError(), kErrorNotPainting);
    platform.DeleteContext(hRC);
}

// Parts asked for are what the next paint must redraw at least, and a
// partial swap of the paint's rectangles puts those parts on the screen and
// nothing beyond them: the back buffer turns green all over, the window shows
// green where asked and keeps its red outside the rectangles, also between
// the two parts (rounding to logical pixels may make a rectangle a pixel
// larger than its part; what Qt sends of that pixel is its own business). A
// new palette makes the next paint whole again.
TEST_F(QtPlatformGuiTest, PartialSwapShowsOnlyThePartsAskedFor)
{
    const int format = platform.ChoosePixelFormat(hDC, &request);
    ASSERT_TRUE(platform.SetPixelFormat(hDC, format, &request));
    const HGLRC hRC = platform.CreateContext(hDC);
    ASSERT_NE(hRC, nullptr);
    const std::vector<ScreenBox> parts{{30, 20, 90, 60}, {200, 110, 260, 150}};
    bool green = false;
    std::vector<std::optional<std::vector<ScreenBox>>> painted;
    wnd.onPaint = [&] {
        ASSERT_TRUE(platform.MakeCurrent(hDC, hRC));
        std::vector<ScreenBox> rects;
        const bool partial = platform.GetPaintRegion(hDC, &rects);
        painted.push_back(partial ? std::optional<std::vector<ScreenBox>>(rects) : std::nullopt);
        glClearColor(green ? 0.0f : 1.0f, green ? 1.0f : 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (partial)
            platform.SwapBuffersPart(hDC, rects);
        else
            platform.SwapBuffers(hDC);
        platform.ReleaseCurrent();
    };
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    Pump(300ms);
    ASSERT_FALSE(painted.empty());
    EXPECT_FALSE(painted.front().has_value()) << "the first paint is whole";

    painted.clear();
    green = true;
    for (const ScreenBox& part : parts)
        platform.InvalidatePart(part, false);
    ASSERT_TRUE(WaitUntil([&] { return !painted.empty(); }, 3s));
    ASSERT_TRUE(painted.front().has_value()) << "parts were asked for";
    const std::vector<ScreenBox> got = *painted.front();
    auto within = [](const std::vector<ScreenBox>& rects, int x, int y) {
        return std::any_of(rects.begin(), rects.end(), [x, y](const ScreenBox& r) {
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        });
    };
    for (const ScreenBox& part : parts) {
        EXPECT_TRUE(within(got, part.left, part.top) &&
                    within(got, part.right - 1, part.bottom - 1))
            << "a part the paint need not redraw";
    }
    std::vector<ScreenBox> grown;
    for (const ScreenBox& part : parts)
        grown.push_back(ScreenBox{part.left - 2, part.top - 2, part.right + 2, part.bottom + 2});
    for (const ScreenBox& rect : got) {
        EXPECT_TRUE(within(grown, rect.left, rect.top) &&
                    within(grown, rect.right - 1, rect.bottom - 1))
            << "paint rect " << rect.left << "," << rect.top << " " << rect.right << ","
            << rect.bottom << " goes beyond what rounding to logical pixels adds";
    }

    const WindowRect screen = QtOnXvfb::ScreenRect();
    // The compositor's pointer, away from the window as in the test above.
    const WindowRect first = Footprint(QtOnXvfb::Screen().Grab(screen), screen);
    const bool nearTopLeft = first.x < 64 && first.y < 64;
    QtOnXvfb::Screen().MovePointer(screen.x + (nearTopLeft ? screen.width - 64 : 0),
                                   screen.y + (nearTopLeft ? screen.height - 64 : 0));
    int outside = -1;
    int inside = -1;
    WaitUntil(
        [&] {
            const ScreenImage picture = QtOnXvfb::Screen().Grab(screen);
            const WindowRect window = Footprint(picture, screen);
            outside = inside = 0;
            for (int y = 0; y < window.height; ++y) {
                for (int x = 0; x < window.width; ++x) {
                    const std::uint8_t* p = PixelAt(picture, screen, window.x + x, window.y + y);
                    const bool asked = within(parts, x, y);
                    const bool redrawn = within(got, x, y);
                    if (asked && !IsGreen(p))
                        ++inside;
                    if (!redrawn && !IsRed(p))
                        ++outside;
                }
            }
            return window.width == 300 && inside == 0 && outside == 0;
        },
        3s);
    EXPECT_EQ(inside, 0) << "pixels of the part asked for not green";
    EXPECT_EQ(outside, 0) << "pixels outside the paint's rectangles not red";

    painted.clear();
    QPalette palette = platform.Widget()->palette();
    palette.setColor(QPalette::Window, Qt::darkCyan);
    platform.Widget()->setPalette(palette);
    platform.InvalidatePart(parts.front(), false);
    ASSERT_TRUE(WaitUntil([&] { return !painted.empty(); }, 3s));
    EXPECT_FALSE(painted.back().has_value()) << "after a new palette the paint is whole";
    platform.DeleteContext(hRC);
}

TEST_F(QtPlatformGuiTest, SizesAreInDevicePixels)
{
    SetUpWindow();
    ASSERT_DOUBLE_EQ(platform.Widget()->devicePixelRatioF(), 1.5);

    platform.Widget()->resize(201, 101);

    ASSERT_TRUE(
        WaitUntil([this] { return !wnd.sizes.empty() && wnd.sizes.back().first == 302; }, 3s));
    EXPECT_EQ(wnd.sizes.back(), std::make_pair(302, 152));
}

TEST_F(QtPlatformGuiTest, TimerDeliversItsIdUntilTheWindowGoes)
{
    SetUpWindow();

    EXPECT_EQ(platform.SetTimer(7, 20), 7u);
    ASSERT_TRUE(WaitUntil([this] { return wnd.timers.size() >= 3; }, 3s));
    EXPECT_THAT(std::vector<std::uintptr_t>(wnd.timers.begin(), wnd.timers.begin() + 3),
                ElementsAre(7u, 7u, 7u));
    EXPECT_EQ(platform.SetTimer(0, 20), 0u);

    platform.DestroyWindowHandle();
    const std::size_t delivered = wnd.timers.size();
    Pump(100ms);
    EXPECT_EQ(wnd.timers.size(), delivered);
}

TEST_F(QtPlatformGuiTest, InvalidationsBeforeAPaintGiveOnePaintWithOneErase)
{
    SetUpWindow();
    Pump(200ms);
    wnd.paints = 0;
    wnd.erases = 0;

    platform.InvalidateRect(true);
    platform.InvalidateRect(true);
    platform.InvalidateRect(false);
    Pump(300ms);

    EXPECT_EQ(wnd.paints, 1);
    EXPECT_EQ(wnd.erases, 1);
}

TEST_F(QtPlatformGuiTest, RefusesHandlesItNeverGaveOut)
{
    SetUpWindow();
    const HDC foreign = reinterpret_cast<HDC>(&request);
    const HGLRC unknown = reinterpret_cast<HGLRC>(&request);

    EXPECT_FALSE(platform.MakeCurrent(hDC, unknown));
    EXPECT_EQ(platform.GetLastError(), kErrorInvalidHandle);
    EXPECT_EQ(platform.ChoosePixelFormat(foreign, &request), 0);
    EXPECT_FALSE(platform.DeleteContext(unknown));
    EXPECT_FALSE(platform.DeleteObject(reinterpret_cast<HPALETTE>(&request)));
}

// Key presses on the window, and the characters they give it.
struct KeyCase : NamedCase {
    Qt::KeyboardModifiers modifiers;
    const char* text;
    std::vector<unsigned> characters;
};

class QtPlatformKeyGuiTest : public QtPlatformGuiTest,
                             public ::testing::WithParamInterface<KeyCase> {};

TEST_P(QtPlatformKeyGuiTest, OnlyPlainTypingGivesCharacters)
{
    const KeyCase& keyCase = GetParam();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_W, keyCase.modifiers,
                    QString::fromUtf8(keyCase.text));
    QCoreApplication::sendEvent(platform.Widget(), &press);

    EXPECT_EQ(wnd.characters, keyCase.characters);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QtPlatformKeyGuiTest,
    ::testing::Values(KeyCase{"Plain", Qt::NoModifier, "w", {'w'}},
                      KeyCase{"Shift", Qt::ShiftModifier, "W", {'W'}},
                      KeyCase{"Keypad", Qt::KeypadModifier, "7", {'7'}},
                      KeyCase{"TwoCharactersInOneEvent", Qt::NoModifier, "wj", {'w', 'j'}},
                      KeyCase{"Alt", Qt::AltModifier, "w", {}},
                      KeyCase{"Ctrl", Qt::ControlModifier, "\x17", {}},
                      KeyCase{"Meta", Qt::MetaModifier, "w", {}},
                      KeyCase{"ShiftAlt", Qt::ShiftModifier | Qt::AltModifier, "W", {}},
                      KeyCase{"NoText", Qt::NoModifier, "", {}}),
    CaseName());

} // namespace
