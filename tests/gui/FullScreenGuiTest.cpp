// Full screen, run in this process on a private X server with no window
// manager, or with --wayland on a Weston compositor in it, driven with real
// key presses and pointer motion: F11 and Esc, what the screen shows
// meanwhile, the frame's accelerators and the key sequence, the resting
// pointer, and the frame coming back as it was. Also how the frame tells
// whether a window manager will make it full screen or it must do so itself.

#include "FullScreen.h"
#include "MainFrm.h"
#include "NamedCase.h"
#include "QtOnXvfb.h"
#include "Resources.h"
#include "StatusBar.h"
#include "WindowManagerCheck.h"
#include "Xdotool.h"
#include "demoscene/GLDemoScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// Xlib last: its macros (None, Bool, Status, ...) clash with Qt and gtest.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

// The application's end of command routing: notes what reaches it.
class RecordingApp : public CCmdTarget {
public:
    bool OnCmdMsg(unsigned nID) override
    {
        commands.push_back(nID);
        return true;
    }
    std::vector<unsigned> commands;
};

// What is neither the scene's black ground nor the sphere's strong colours:
// menus, status bar, the sunken edge, a title bar, a desktop's panel.
bool IsChrome(int r, int g, int b)
{
    return std::max({r, g, b}) >= 24 && !IsSphereColour(r, g, b) && !IsPanelBlue(r, g, b);
}

class FullScreenGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>(&app);
        ASSERT_TRUE(frame->LoadFrame());
        frame->resize(640, 480);
        frame->show();
        ASSERT_TRUE(WaitUntil([this] { return frame->windowHandle()->isExposed(); }, 10s));
        screen = QtOnXvfb::ScreenRect();
        ASSERT_GT(screen.width, 640);
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        ASSERT_TRUE(WaitUntil([this] { return frame->GetView().GetScene() != nullptr; }, 5s));
        normalSize = frame->size();
        normalViewSize = frame->GetViewWidget()->size();
        // Out of the way of every picture the tests judge.
        QtOnXvfb::Screen().MovePointer(screen.x + screen.width - 1, screen.y + screen.height - 1);
        ASSERT_TRUE(Xdotool({"type", "."}));
        Pump(100ms);
    }

    void TearDown() override
    {
        frame->close();
        frame.reset();
        Pump(50ms);
    }

    // On X11 the frame's own window; on Wayland the compositor's output,
    // which hands the keyboard on to the surface it activated. A busy
    // compositor may let the first focus pass by: it is given again.
    void FocusFrame() { ASSERT_TRUE(GiveFocus()) << "the frame never became the active window"; }

    bool GiveFocus()
    {
        bool active = false;
        for (int attempt = 0; attempt < 3 && !active; ++attempt) {
            if (QtOnXvfb::Kind() == DisplayKind::X11) {
                QtOnXvfb::Screen().Focus(frame->winId());
            } else {
                const auto output = QtOnXvfb::Screen().FindWindow(WestonServer::kOutputTitle,
                                                                  std::chrono::seconds(5));
                if (!output)
                    return false;
                QtOnXvfb::Screen().Focus(*output);
            }
            active = WaitUntil([this] { return frame->isActiveWindow(); }, 5s);
        }
        return active;
    }

    bool PanelShown() const { return frame->GetView().GetScene()->IsMessageShown(); }
    bool ChromeShown() const
    {
        return frame->menuBar()->isVisible() && frame->GetStatusBar()->isVisible();
    }

    // F11, again while the frame has not even begun to go full screen: on a
    // busy compositor the key may be lost.
    ::testing::AssertionResult GoFullScreen()
    {
        const QRect whole = frame->screen()->geometry();
        const auto there = [&] { return frame->isFullScreen() && frame->geometry() == whole; };
        bool done = false;
        for (int attempt = 0; attempt < 3 && !done && !frame->isFullScreen(); ++attempt) {
            if (attempt > 0 && !frame->isActiveWindow())
                GiveFocus();
            if (!Xdotool({"key", "F11"}))
                return ::testing::AssertionFailure() << "xdotool";
            done = WaitUntil(there, 5s);
        }
        if (!done && !WaitUntil(there, 5s))
            return ::testing::AssertionFailure()
                   << "the frame is at " << frame->geometry().width() << " x "
                   << frame->geometry().height() << ", full screen: " << frame->isFullScreen();
        return ::testing::AssertionSuccess();
    }

    // Pixels along the screen's four edges that look like chrome.
    int ChromeAtTheEdges()
    {
        XScreen& x = QtOnXvfb::Screen();
        const int band = 3;
        const WindowRect strips[] = {
            {screen.x, screen.y, screen.width, band},
            {screen.x, screen.y + screen.height - band, screen.width, band},
            {screen.x, screen.y, band, screen.height},
            {screen.x + screen.width - band, screen.y, band, screen.height},
        };
        int chrome = 0;
        for (const WindowRect& strip : strips)
            chrome += x.Grab(strip).Count(IsChrome);
        return chrome;
    }

    int SphereInTheMiddle()
    {
        const WindowRect middle{screen.x + screen.width / 3, screen.y + screen.height / 3,
                                screen.width / 3, screen.height / 3};
        return QtOnXvfb::Screen().Grab(middle).Count(IsSphereColour);
    }

    RecordingApp app;
    std::unique_ptr<CMainFrame> frame;
    WindowRect screen;
    QSize normalSize;
    QSize normalViewSize;
};

TEST_F(FullScreenGuiTest, F11MakesTheWholeScreenTheView)
{
    ASSERT_TRUE(ChromeShown());
    ASSERT_GT(ChromeAtTheEdges(), 0) << "a desktop shows around the window";

    ASSERT_TRUE(GoFullScreen());

    EXPECT_FALSE(frame->menuBar()->isVisible());
    EXPECT_FALSE(frame->GetStatusBar()->isVisible());
    EXPECT_EQ(frame->GetViewWidget()->size(), frame->size()) << "the view is all there is";
    int chrome = -1;
    // The first frame at the screen's size takes a while in software, the
    // more so under the sanitizers.
    EXPECT_TRUE(WaitUntil([&] { return (chrome = ChromeAtTheEdges()) == 0; }, 10s))
        << chrome << " pixels of chrome at the screen's edges";
    EXPECT_TRUE(WaitUntil([&] { return SphereInTheMiddle() > 500; }, 10s))
        << "the sphere in the middle of the screen";
    EXPECT_GT(QtOnXvfb::Screen().Grab(screen).Count(IsSceneBlack), screen.width * screen.height / 2)
        << "the scene's black ground fills the screen";
    EXPECT_EQ(QApplication::focusWidget(), frame->GetViewWidget());
}

TEST_F(FullScreenGuiTest, KeySequenceAndAcceleratorsWorkInFullScreen)
{
    ASSERT_TRUE(GoFullScreen());

    ASSERT_TRUE(Xdotool({"type", "--delay", "30", "wjx"}));
    EXPECT_TRUE(WaitUntil([this] { return PanelShown(); }, 3s));

    const struct {
        const char* keys;
        unsigned command;
    } accelerators[] = {
        {"ctrl+c", ID_EDIT_COPY},
        {"ctrl+v", ID_EDIT_PASTE},
        {"alt+BackSpace", ID_EDIT_UNDO},
        {"shift+Delete", ID_EDIT_CUT},
        {"F6", ID_NEXT_PANE},
        {"shift+F6", ID_PREV_PANE},
        {"ctrl+Insert", ID_EDIT_COPY},
        {"shift+Insert", ID_EDIT_PASTE},
        {"ctrl+x", ID_EDIT_CUT},
        {"ctrl+z", ID_EDIT_UNDO},
    };
    for (const auto& accelerator : accelerators) {
        app.commands.clear();
        ASSERT_TRUE(Xdotool({"key", accelerator.keys}));
        EXPECT_TRUE(WaitUntil([&] { return !app.commands.empty(); }, 3s)) << accelerator.keys;
        EXPECT_THAT(app.commands, ::testing::ElementsAre(accelerator.command)) << accelerator.keys;
    }
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_TRUE(PanelShown()) << "no accelerator reached the view as a character";
}

struct LeaveKey : NamedCase {
    const char* key;
};

class FullScreenLeaveGuiTest : public FullScreenGuiTest,
                               public ::testing::WithParamInterface<LeaveKey> {};

TEST_P(FullScreenLeaveGuiTest, BringsMenuAndStatusBarBackAtTheOldSize)
{
    ASSERT_TRUE(GoFullScreen());
    ASSERT_TRUE(Xdotool({"key", GetParam().key}));

    EXPECT_TRUE(
        WaitUntil([this] { return !frame->isFullScreen() && frame->size() == normalSize; }, 5s))
        << frame->width() << " x " << frame->height();
    EXPECT_TRUE(ChromeShown());
    EXPECT_EQ(frame->GetViewWidget()->size(), normalViewSize);
    int chrome = 0;
    EXPECT_TRUE(WaitUntil([&] { return (chrome = ChromeAtTheEdges()) > 0; }, 3s))
        << "the desktop around the window again";
    for (QAction* popup : frame->menuBar()->actions()) {
        if (popup->text() == "&View") {
            EXPECT_FALSE(popup->isEnabled()) << "the View menu stays grayed";
        }
    }

    // Esc is nobody's key outside full screen, and F11 goes in again.
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    Pump(300ms);
    EXPECT_FALSE(frame->isFullScreen());
    EXPECT_EQ(frame->size(), normalSize);
    EXPECT_TRUE(GoFullScreen());
}

INSTANTIATE_TEST_SUITE_P(Keys, FullScreenLeaveGuiTest,
                         ::testing::Values(LeaveKey{"Escape", "Escape"}, LeaveKey{"F11", "F11"}),
                         CaseName());

TEST_F(FullScreenGuiTest, PointerHidesOverTheViewAtRestAndShowsWhenItMoves)
{
    QWidget* view = frame->GetViewWidget();
    // Where the pointer rests: on the scene's black ground, off the sphere.
    int x = screen.x + screen.width / 5;
    int y = screen.y + screen.height / 5;
    // On X11 the server also tells whether the pointer's picture shows. The
    // nested Weston gives a surface that appears under a resting pointer the
    // pointer only now and then, so there the test takes the view's word.
    const auto onScreen = [] {
        return QtOnXvfb::Kind() != DisplayKind::X11 || QtOnXvfb::Screen().PointerShows();
    };
    const auto offScreen = [] {
        return QtOnXvfb::Kind() != DisplayKind::X11 || !QtOnXvfb::Screen().PointerShows();
    };
    const auto hidden = [&] {
        return frame->GetFullScreen()->IsPointerHidden() &&
               view->cursor().shape() == Qt::BlankCursor && offScreen();
    };
    const auto shown = [&] {
        return !frame->GetFullScreen()->IsPointerHidden() &&
               view->cursor().shape() == Qt::ArrowCursor && onScreen();
    };
    // Not in a window: there it stays, however long it rests over the view.
    // Only X11 tells a client where its window is.
    if (QtOnXvfb::Kind() == DisplayKind::X11) {
        const QPoint middle = view->mapToGlobal(view->rect().center());
        QtOnXvfb::Screen().MovePointer(middle.x(), middle.y());
        ASSERT_TRUE(WaitUntil([&] { return view->underMouse(); }, 3s));
        Pump(CFullScreen::kPointerRest + 500ms);
        EXPECT_TRUE(shown());
    }

    ASSERT_TRUE(GoFullScreen());
    QtOnXvfb::Screen().MovePointer(x, y);
    EXPECT_TRUE(WaitUntil(shown, 1s)) << "not at once";
    EXPECT_TRUE(WaitUntil(hidden, CFullScreen::kPointerRest + 2s));

    // Moved, it shows. The nested compositor now and then passes a first
    // move on late, so it moves on a little until it shows.
    bool moved = false;
    for (int step = 0; step < 5 && !moved; ++step) {
        x += 8;
        y += 4;
        QtOnXvfb::Screen().MovePointer(x, y);
        moved = WaitUntil(shown, 600ms);
    }
    EXPECT_TRUE(moved);
    // At rest again, hidden again; leaving full screen shows it.
    EXPECT_TRUE(WaitUntil(hidden, CFullScreen::kPointerRest + 2s));
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    EXPECT_TRUE(WaitUntil([&] { return !frame->isFullScreen(); }, 5s));
    EXPECT_FALSE(frame->GetFullScreen()->IsPointerHidden());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

// The view's window goes when the frame closes, the frame object later: the
// pointer's rest must not reach for the window in between.
TEST_F(FullScreenGuiTest, ClosingInFullScreenWhileThePointerRests)
{
    ASSERT_TRUE(GoFullScreen());
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(frame->GetViewWidget(), nullptr);

    Pump(CFullScreen::kPointerRest + 500ms);
    EXPECT_FALSE(frame->GetFullScreen()->IsPointerHidden());
}

// What a window manager announces on the root window, as the frame finds it.
enum class Announced { Nothing, GoneManager, ManagerWithoutFullScreen, ManagerWithFullScreen };

struct Announcement : NamedCase {
    Announced announced;
    bool doesFullScreen;
};

class WindowManagerCheckGuiTest : public ::testing::TestWithParam<Announcement> {
protected:
    void SetUp() override
    {
        display = XOpenDisplay(std::getenv("DISPLAY"));
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        const Window root = DefaultRootWindow(display);
        XDeleteProperty(display, root, Named("_NET_SUPPORTING_WM_CHECK"));
        XDeleteProperty(display, root, Named("_NET_SUPPORTED"));
        XCloseDisplay(display);
    }

    Atom Named(const char* name) { return XInternAtom(display, name, False); }

    // As a window manager does: a check window that names itself, named by
    // the root, and the root's list of what the manager supports.
    void Announce(Announced announced)
    {
        if (announced == Announced::Nothing)
            return;
        const Window root = DefaultRootWindow(display);
        Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
        XChangeProperty(display, check, Named("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
        XChangeProperty(display, root, Named("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
        std::vector<Atom> supported{Named("_NET_WM_STATE"), Named("_NET_SUPPORTING_WM_CHECK")};
        if (announced != Announced::ManagerWithoutFullScreen)
            supported.push_back(Named("_NET_WM_STATE_FULLSCREEN"));
        XChangeProperty(display, root, Named("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(supported.data()),
                        static_cast<int>(supported.size()));
        // A manager that has gone leaves the root's properties behind.
        if (announced == Announced::GoneManager)
            XDestroyWindow(display, check);
        XSync(display, False);
    }

    Display* display = nullptr;
};

TEST_P(WindowManagerCheckGuiTest, TellsWhetherTheWindowSystemMakesTheFrameFullScreen)
{
    Announce(GetParam().announced);

    // A Wayland compositor does it whatever the X server's root says.
    const bool expected = QtOnXvfb::Kind() == DisplayKind::Wayland || GetParam().doesFullScreen;
    EXPECT_EQ(WindowSystemDoesFullScreen(), expected);
}

INSTANTIATE_TEST_SUITE_P(Roots, WindowManagerCheckGuiTest,
                         ::testing::Values(Announcement{"Nothing", Announced::Nothing, false},
                                           Announcement{"GoneManager", Announced::GoneManager,
                                                        false},
                                           Announcement{"ManagerWithoutFullScreen",
                                                        Announced::ManagerWithoutFullScreen, false},
                                           Announcement{"ManagerWithFullScreen",
                                                        Announced::ManagerWithFullScreen, true}),
                         CaseName());

} // namespace
