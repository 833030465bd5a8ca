// The main frame, its menu, status bar, accelerators and about box, run in
// this process on a private X server and driven with real key presses and
// mouse clicks, so that the widgets themselves can be asked what they show.

#include "AboutDlg.h"
#include "MainFrm.h"
#include "NamedCase.h"
#include "QtOnXvfb.h"
#include "StatusBar.h"
#include "Xdotool.h"
#include "ZentharApp.h"
#include "demoscene/GLDemoScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

// Starts a new application for each test, sends it input through the X server with Xdotool and
// then asks the widgets and the scene what became of it. The input arrives as events some time
// later, so a test waits with WaitUntil for a state that must come, and uses a fixed Pump where it
// must show that nothing came. FrameGuiTest holds the application and brings the window to a known
// state: exposed, active, with a scene and no half-typed key sequence. The parameterised fixtures
// derive from it and add one table of cases, for grayed menus, accelerators, modified typing, the
// about box and the lock keys.
const QString kReady = QStringLiteral("Ready");

std::string Point(int value)
{
    return std::to_string(value);
}

class FrameGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The steps build on each other: the window exists only after InitInstance, X gives the
        // input focus only to a window that is viewable, and keys reach the view only once the
        // window is active.
        app = std::make_unique<CZentharApp>();
        ASSERT_TRUE(app->InitInstance());
        frame = app->GetMainWnd();
        ASSERT_TRUE(WaitUntil([this] { return frame->windowHandle()->isExposed(); }, 10s));
        QtOnXvfb::Screen().Focus(frame->winId());
        ASSERT_TRUE(WaitUntil([this] { return frame->isActiveWindow(); }, 5s));
        // PanelShown uses the scene without a null check, so no test may begin before the view has
        // one.
        ASSERT_TRUE(WaitUntil([this] { return frame->GetView().GetScene() != nullptr; }, 5s));
        ResetKeySequence();
    }

    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp failed, so there may be no application or
        // no main window yet.
        if (app && app->GetMainWnd() != nullptr)
            app->GetMainWnd()->close();
        app.reset();
        // Handles the events still queued after the application has gone, so that they do not run
        // into the next test.
        Pump(50ms);
    }

    // Pane 0 holds the prompts and the ready text; panes 1 to 3 belong to the locks.
    QString Message() const { return frame->GetStatusBar()->PaneText(0); }
    bool PanelShown() const { return frame->GetView().GetScene()->IsMessageShown(); }

    // An assertion that fails in here returns from this helper only: the caller goes on, though
    // the test is already marked as failed.
    void ResetKeySequence()
    {
        // The full stop is not one of the letters w, j and x that the tests type, so it cannot be
        // taken for the start or the next step of that sequence.
        ASSERT_TRUE(Xdotool({"type", "."}));
        Pump(100ms);
    }

    // Moves the mouse to the middle of a rectangle given in widget
    // coordinates and optionally clicks there.
    static bool MouseTo(QWidget* widget, const QRect& rect, bool click)
    {
        // xdotool moves the pointer in screen coordinates, so the widget's own have to be mapped
        // first. With --sync it waits for the move to be done, and the click in the same command
        // then lands on the new position.
        const QPoint centre = widget->mapToGlobal(rect.center());
        std::vector<std::string> args{"mousemove", "--sync", Point(centre.x()), Point(centre.y())};
        if (click)
            args.insert(args.end(), {"click", "1"});
        return Xdotool(args);
    }

    // Looks through the top level of the menu bar only. The text must match with its ampersand, as
    // in "&Help"; the result is null when no menu has it.
    QAction* MenuAction(const QString& text) const
    {
        for (QAction* action : frame->menuBar()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    std::unique_ptr<CZentharApp> app;
    // Not owned here: it comes from the application and must not be used after app is reset.
    CMainFrame* frame = nullptr;
};

TEST_F(FrameGuiTest, OpensAtItsOwnSizeOnAScreenBigEnough)
{
    const QSize available = frame->screen()->availableSize();
    // The size is only worth checking where two thirds of the screen exceed it. In whole numbers
    // that takes at least 962 x 722 available pixels: 962 * 2 / 3 is 641, while 961 gives 640 and
    // fails.
    ASSERT_GT(available.width() * 2 / 3, 640) << "a screen big enough";
    ASSERT_GT(available.height() * 2 / 3, 480) << "a screen big enough";
    EXPECT_EQ(frame->size(), QSize(640, 480));
}

TEST_F(FrameGuiTest, ViewHasTheFocusSoTypedCharactersReachIt)
{
    EXPECT_EQ(QApplication::focusWidget(), frame->GetViewWidget());
    EXPECT_FALSE(PanelShown());

    ASSERT_TRUE(Xdotool({"type", "--delay", "30", "wjx"}));

    EXPECT_TRUE(WaitUntil([this] { return PanelShown(); }, 3s));
}

TEST_F(FrameGuiTest, HighlightedMenuItemShowsItsPromptAndReadyReturns)
{
    EXPECT_EQ(Message(), kReady);

    // From the keyboard: the opened menu highlights its first item.
    ASSERT_TRUE(Xdotool({"key", "alt+f"}));
    // The prompt arrives only after the key press has gone through the server and the event loop,
    // hence a wait and not a single comparison.
    EXPECT_TRUE(WaitUntil(
        [this] { return Message() == "Quit the application; prompts to save documents"; }, 3s))
        << Message().toStdString();
    // Two presses, because closing the popup can leave the menu bar itself highlighted, and the
    // second one ends that.
    ASSERT_TRUE(Xdotool({"key", "--delay", "100", "Escape", "Escape"}));
    // Waiting for the popup to go matters for the next part too: one still open would satisfy the
    // wait for the Help menu at once.
    EXPECT_TRUE(WaitUntil(
        [this] { return Message() == kReady && QApplication::activePopupWidget() == nullptr; }, 3s))
        << Message().toStdString();

    // With the mouse: open Help, then point at its item.
    QAction* help = MenuAction("&Help");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(MouseTo(frame->menuBar(), frame->menuBar()->actionGeometry(help), true));
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 3s));
    QMenu* menu = help->menu();
    // Pointing is enough to highlight the item. A click would run it and open the about box, whose
    // modal loop this test does not handle.
    ASSERT_TRUE(MouseTo(menu, menu->actionGeometry(menu->actions().front()), false));
    EXPECT_TRUE(WaitUntil(
        [this] { return Message() == "Display program information, version number and copyright"; },
        3s))
        << Message().toStdString();
    ASSERT_TRUE(Xdotool({"key", "--delay", "100", "Escape", "Escape"}));
    EXPECT_TRUE(WaitUntil(
        [this] { return Message() == kReady && QApplication::activePopupWidget() == nullptr; }, 3s))
        << Message().toStdString();
}

struct GrayedMenu : NamedCase {
    // Written with the ampersand first: MenuAction compares the whole text, and the keyboard cases
    // take the letter after it as the mnemonic.
    const char* title;
    bool byMouse;
};

class FrameGrayedMenuGuiTest : public FrameGuiTest,
                               public ::testing::WithParamInterface<GrayedMenu> {};

TEST_P(FrameGrayedMenuGuiTest, CannotBeOpened)
{
    QAction* popup = MenuAction(GetParam().title);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isEnabled());

    if (GetParam().byMouse) {
        ASSERT_TRUE(MouseTo(frame->menuBar(), frame->menuBar()->actionGeometry(popup), true));
    } else {
        // "&Edit" gives "E", then "e", so the keys pressed are alt+e. The lower case keeps xdotool
        // from adding Shift to the combination.
        const QString mnemonic = QString(GetParam().title).mid(1, 1).toLower();
        ASSERT_TRUE(Xdotool({"key", "alt+" + mnemonic.toStdString()}));
    }
    // There is no event to wait for when a menu stays shut, so the input gets a fixed time to take
    // effect before the checks.
    Pump(400ms);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(popup->menu()->isVisible());
    EXPECT_EQ(Message(), kReady);

    // The same way opens a menu that is not grayed.
    if (GetParam().byMouse)
        ASSERT_TRUE(
            MouseTo(frame->menuBar(), frame->menuBar()->actionGeometry(MenuAction("&Help")), true));
    else
        ASSERT_TRUE(Xdotool({"key", "alt+h"}));
    // Without this counterpart the test would also pass if the key or the click had never reached
    // the window.
    EXPECT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 3s));
    ASSERT_TRUE(Xdotool({"key", "--delay", "100", "Escape", "Escape"}));
    Pump(200ms);
}

INSTANTIATE_TEST_SUITE_P(Menus, FrameGrayedMenuGuiTest,
                         ::testing::Values(GrayedMenu{"EditByKey", "&Edit", false},
                                           GrayedMenu{"ViewByKey", "&View", false},
                                           GrayedMenu{"EditByMouse", "&Edit", true},
                                           GrayedMenu{"ViewByMouse", "&View", true}),
                         CaseName());

// Accelerators: they run no command, and their keys never reach the view
// as characters, so they do not break a sequence being typed.
class FrameAcceleratorGuiTest : public FrameGuiTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(FrameAcceleratorGuiTest, RunsNoCommandAndLeavesTheSequenceAlone)
{
    ASSERT_TRUE(Xdotool({"type", "--delay", "30", "wj"}));
    ASSERT_TRUE(Xdotool({"key", GetParam()}));
    ASSERT_TRUE(Xdotool({"type", "x"}));

    // Keys arrive in the order they were sent, so once x has completed the sequence the
    // accelerator before it has been dealt with, and the checks below need no wait of their own.
    EXPECT_TRUE(WaitUntil([this] { return PanelShown(); }, 3s));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(frame->menuBar()->activeAction(), nullptr) << "the menu bar is not highlighted";
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->GetStatusBar()->isVisible());
    EXPECT_EQ(Message(), kReady);
}

INSTANTIATE_TEST_SUITE_P(Keys, FrameAcceleratorGuiTest,
                         ::testing::Values("ctrl+c", "ctrl+v", "alt+BackSpace", "shift+Delete",
                                           "F6", "shift+F6", "ctrl+Insert", "shift+Insert",
                                           "ctrl+x", "ctrl+z"));

// The sequence typed with a modifier held on every key: only plain typing
// counts, so none of these shows the panel, and plain typing still does.
class FrameModifiedSequenceGuiTest
    : public FrameGuiTest,
      public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(FrameModifiedSequenceGuiTest, DoesNotShowThePanel)
{
    // The case's keys follow the options in one command, as in "key --delay 60 alt+w alt+j alt+x".
    std::vector<std::string> args{"key", "--delay", "60"};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    ASSERT_TRUE(Xdotool(args));
    Pump(300ms);
    // Alt alone may leave the menu bar highlighted, as it does anywhere.
    ASSERT_TRUE(Xdotool({"key", "Escape"}));

    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Shows that the view still listens, so the hidden panel above was not due to lost focus or a
    // menu holding the keyboard.
    ASSERT_TRUE(Xdotool({"type", "--delay", "30", "wjx"}));
    EXPECT_TRUE(WaitUntil([this] { return PanelShown(); }, 3s));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FrameModifiedSequenceGuiTest,
    ::testing::Values(std::vector<std::string>{"alt+w", "alt+j", "alt+x"},
                      std::vector<std::string>{"ctrl+w", "ctrl+j", "ctrl+x"},
                      std::vector<std::string>{"shift+w", "shift+j", "shift+x"},
                      std::vector<std::string>{"super+w", "super+j", "super+x"}),
    [](const auto& info) {
        // The part before the plus sign names the case: "alt+w" gives "alt". The plus itself is
        // not allowed in a test name, and the names must differ within the suite.
        const std::string& first = info.param.front();
        return first.substr(0, first.find('+'));
    });

// How the about box is closed, from inside its own modal loop.
enum class CloseBy { OkButton, Return, Escape, CloseBox };

struct AboutClose : NamedCase {
    CloseBy how;
};

class FrameAboutGuiTest : public FrameGuiTest, public ::testing::WithParamInterface<AboutClose> {};

TEST_P(FrameAboutGuiTest, OpensModallyOverTheAnimatingViewAndCloses)
{
    // What the timer finds while the dialog is open, kept here so that the expectations can be
    // checked after it has closed.
    struct Seen {
        bool open = false;
        bool modal = false;
        QString title;
        QStringList texts;
        bool icon = false;
        bool animating = false;
        bool closeSent = false;
    } seen;

    // The dialog runs its own event loop; this timer acts inside it.
    const AnglePair before =
        frame->GetView().GetScene()->GetMasterMotion()->GetParams().GetAngles();
    QTimer inside;
    int ticks = 0;
    QObject::connect(&inside, &QTimer::timeout, [&] {
        // Null until the dialog is up. After the closing input has been sent, further ticks must
        // leave the dialog alone.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || seen.closeSent)
            return;
        // The first tick that finds the dialog only records its contents and gives it the X focus,
        // without which Return and Escape would go to another window.
        if (!seen.open) {
            seen.open = true;
            seen.modal = dialog->isModal();
            seen.title = dialog->windowTitle();
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (!label->text().isEmpty())
                    seen.texts << label->text();
                if (!label->pixmap().isNull())
                    seen.icon = label->pixmap().width() == 32;
            }
            QtOnXvfb::Screen().Focus(dialog->winId());
            return;
        }
        // Let the view draw a few frames behind the dialog, then close it.
        if (++ticks < 8)
            return;
        // Reached on the eighth tick after the one that recorded the dialog, about 400 ms later at
        // 50 ms a tick. A change in either angle counts as movement.
        const AnglePair now =
            frame->GetView().GetScene()->GetMasterMotion()->GetParams().GetAngles();
        seen.animating = now.x != before.x || now.y != before.y;
        // Set before the input goes out, so that a tick arriving while the dialog is closing
        // cannot send it twice.
        seen.closeSent = true;
        switch (GetParam().how) {
        case CloseBy::OkButton: {
            auto* ok = dialog->findChild<QPushButton*>();
            MouseTo(ok, ok->rect(), true);
            break;
        }
        case CloseBy::Return:
            Xdotool({"key", "Return"});
            break;
        case CloseBy::Escape:
            Xdotool({"key", "Escape"});
            break;
        case CloseBy::CloseBox:
            QtOnXvfb::Screen().Close(dialog->winId());
            break;
        }
    });
    // Must run before the keys are sent: once the dialog is open, only something already connected
    // can act inside its loop.
    inside.start(50);

    ASSERT_TRUE(Xdotool({"key", "--delay", "100", "alt+h", "a"}));
    // Having no modal widget is also true before the dialog opens, so the wait needs closeSent as
    // well.
    EXPECT_TRUE(WaitUntil(
        [&] { return seen.closeSent && QApplication::activeModalWidget() == nullptr; }, 10s));
    inside.stop();

    EXPECT_TRUE(seen.open);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.title, "About Zenthar");
    EXPECT_TRUE(seen.texts.contains("Zenthar Version 1.1"));
    EXPECT_TRUE(seen.texts.contains(CAboutDlg::kCopyright));
    EXPECT_TRUE(seen.texts.contains(CAboutDlg::kLicenceFirst));
    EXPECT_TRUE(seen.texts.contains(CAboutDlg::kLicenceSecond));
    EXPECT_TRUE(seen.icon) << "the program icon at 32 x 32";
    EXPECT_TRUE(seen.animating) << "the view goes on drawing behind the dialog";

    // The keyboard is the view's again.
    QtOnXvfb::Screen().Focus(frame->winId());
    ASSERT_TRUE(WaitUntil([this] { return frame->isActiveWindow(); }, 3s));
    // Clears whatever the keys used on the menu and the dialog may have left behind before the
    // sequence is typed afresh.
    ResetKeySequence();
    ASSERT_TRUE(Xdotool({"type", "--delay", "30", "wjx"}));
    EXPECT_TRUE(WaitUntil([this] { return PanelShown(); }, 3s));
}

INSTANTIATE_TEST_SUITE_P(About, FrameAboutGuiTest,
                         ::testing::Values(AboutClose{"OkButton", CloseBy::OkButton},
                                           AboutClose{"Return", CloseBy::Return},
                                           AboutClose{"Escape", CloseBy::Escape},
                                           AboutClose{"CloseBox", CloseBy::CloseBox}),
                         CaseName());

// A case sets one of key and indicator and leaves the other null; Toggle chooses by key.
struct LockKey : NamedCase {
    int pane;
    const char* text;
    const char* key;       // pressed to toggle the lock, or
    const char* indicator; // switched directly where no key drives it
};

class FrameLockKeyGuiTest : public FrameGuiTest, public ::testing::WithParamInterface<LockKey> {
protected:
    // A key press flips the lock whatever it was, so on counts only for the indicator. Callers
    // must therefore start with the lock off and ask for true, then false, in turn.
    bool Toggle(bool on)
    {
        if (GetParam().key != nullptr)
            return Xdotool({"key", GetParam().key});
        return QtOnXvfb::Screen().SetIndicator(GetParam().indicator, on);
    }
};

TEST_P(FrameLockKeyGuiTest, PaneShowsItsTextWhileTheLockIsOn)
{
    CStatusBar* bar = frame->GetStatusBar();
    // The pane numbers below run up to 3, so the test stops here if the bar has another layout.
    ASSERT_EQ(bar->PaneCount(), 4);
    const int pane = GetParam().pane;
    EXPECT_EQ(bar->PaneText(pane), "");

    ASSERT_TRUE(Toggle(true));
    EXPECT_TRUE(WaitUntil([&] { return bar->PaneText(pane) == GetParam().text; }, 3s));
    // Starts at 1 because pane 0 carries the message and is not empty.
    for (int other = 1; other < 4; ++other) {
        if (other != pane) {
            EXPECT_EQ(bar->PaneText(other), "") << other;
        }
    }

    // This also puts the lock back: its state lives in the X server, not in the application that
    // TearDown destroys.
    ASSERT_TRUE(Toggle(false));
    EXPECT_TRUE(WaitUntil([&] { return bar->PaneText(pane).isEmpty(); }, 3s));
}

INSTANTIATE_TEST_SUITE_P(Locks, FrameLockKeyGuiTest,
                         ::testing::Values(LockKey{"CapsLock", 1, "CAP", "Caps_Lock", nullptr},
                                           LockKey{"NumLock", 2, "NUM", "Num_Lock", nullptr},
                                           LockKey{"ScrollLock", 3, "SCRL", nullptr,
                                                   "Scroll Lock"}),
                         CaseName());

} // namespace
