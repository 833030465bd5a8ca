// The about box as a window manager sees it: the X properties Qt puts on the
// real dialog window on a private X server, which decide the frame a window
// manager draws. It must be a dialog over its owner with a title and a close
// box, of one fixed size, and offer no minimise or maximise button.

#include "AboutDlg.h"
#include "QtOnXvfb.h"
#include "WindowProperties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::Optional;
using ::testing::SizeIs;

namespace {

void* XConnection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

TEST(AboutBoxWindowGuiTest, IsAFixedSizeDialogWithATitleAndOnlyACloseBox)
{
    if (XConnection() == nullptr)
        GTEST_SKIP() << "X11 window properties; Qt runs on "
                     << qGuiApp->platformName().toStdString();

    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    CAboutDlg dialog(&owner);
    dialog.show();
    ASSERT_TRUE(WaitUntil(
        [&] { return dialog.windowHandle() != nullptr && dialog.windowHandle()->isExposed(); },
        10s));

    const WindowProperties seen = WindowProperties::Read(XConnection(), dialog.winId());

    EXPECT_THAT(seen.windowTypes, Contains("_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_EQ(seen.transientFor, owner.winId()) << "kept above the window that opened it";
    EXPECT_THAT(seen.protocols, Contains("WM_DELETE_WINDOW")) << "its close box closes it";

    // A window manager offers no maximise button for a window that cannot
    // change its size.
    ASSERT_TRUE(seen.minSize.has_value());
    EXPECT_EQ(seen.minSize, seen.maxSize);
    EXPECT_THAT(seen.maxSize, Optional(std::make_pair(dialog.width(), dialog.height())));

    ASSERT_THAT(seen.motifHints, SizeIs(::testing::Ge(3u)));
    const unsigned long flags = seen.motifHints[0];
    const unsigned long functions = seen.motifHints[1];
    const unsigned long decorations = seen.motifHints[2];
    ASSERT_TRUE(flags & Mwm::kHintsFunctions);
    ASSERT_TRUE(flags & Mwm::kHintsDecorations);
    EXPECT_FALSE(functions & Mwm::kFuncAll);
    EXPECT_TRUE(functions & Mwm::kFuncMove);
    EXPECT_TRUE(functions & Mwm::kFuncClose);
    EXPECT_FALSE(functions & Mwm::kFuncMinimize);
    EXPECT_FALSE(functions & Mwm::kFuncMaximize);
    EXPECT_FALSE(decorations & Mwm::kDecorAll);
    EXPECT_TRUE(decorations & Mwm::kDecorTitle);
    EXPECT_FALSE(decorations & Mwm::kDecorMinimize);
    EXPECT_FALSE(decorations & Mwm::kDecorMaximize);
}

} // namespace
