// The Qt implementation of the platform layer on a real X server, with a
// device pixel ratio of 1.5.

#include "DC.h"
#include "QtOnXvfb.h"
#include "QtPlatform.h"
#include "TraceChannel.h"
#include "Wnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>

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
        CWnd::OnPaint();
    }
    void OnTimer(std::uintptr_t nIDEvent) override { timers.push_back(nIDEvent); }
    bool OnEraseBkgnd(CDC* pDC) override
    {
        ++erases;
        return CWnd::OnEraseBkgnd(pDC);
    }

    std::vector<std::pair<int, int>> sizes;
    int paints = 0;
    std::vector<std::uintptr_t> timers;
    int erases = 0;
};

class QtPlatformGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CREATESTRUCT cs;
        cs.lpszClass = platform.RegisterWndClass(
            WNDCLASSDESC{CS_HREDRAW | CS_VREDRAW, SystemCursor::Arrow, 6, false});
        ASSERT_TRUE(platform.CreateWindowHandle(wnd, cs));
        hDC = platform.GetDC();
        request.nSize = 40;
        request.nVersion = 1;
        request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        request.cColorBits = 24;
        request.cDepthBits = 32;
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
        platform.Window()->resize(200, 100);
        platform.Window()->show();
        ASSERT_TRUE(WaitUntil([this] { return platform.Window()->isExposed(); }, 5s));
    }

    CQtPlatform platform;
    CRecordingWnd wnd{platform};
    HDC hDC = nullptr;
    PIXELFORMATDESCRIPTOR request;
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
    EXPECT_EQ(platform.GetLastError(), CQtPlatform::kErrorInvalidPixelFormat);

    // What the context made for the window really has.
    const HGLRC hRC = platform.CreateContext(hDC);
    ASSERT_NE(hRC, nullptr);
    ASSERT_TRUE(platform.MakeCurrent(hDC, hRC));
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    GLboolean doubleBuffer = GL_FALSE;
    GLint depth = 0;
    gl->glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
    gl->glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(doubleBuffer, GL_TRUE);
    EXPECT_EQ(depth, described.cDepthBits);
    EXPECT_TRUE(platform.ReleaseCurrent());
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_TRUE(platform.DeleteContext(hRC));
}

TEST_F(QtPlatformGuiTest, SizesAreInDevicePixels)
{
    SetUpWindow();
    ASSERT_DOUBLE_EQ(platform.Window()->devicePixelRatio(), 1.5);

    platform.Window()->resize(201, 101);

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
    EXPECT_EQ(platform.GetLastError(), CQtPlatform::kErrorInvalidHandle);
    EXPECT_EQ(platform.ChoosePixelFormat(foreign, &request), 0);
    EXPECT_FALSE(platform.DeleteContext(unknown));
    EXPECT_FALSE(platform.DeleteObject(reinterpret_cast<HPALETTE>(&request)));
}

// Trace lines as Qt logging messages.
struct Logged {
    QtMsgType type;
    QString category;
    QString file;
    int line;
    QString text;
};
std::vector<Logged> logged;

void Capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    logged.push_back({type, QString::fromUtf8(context.category), QString::fromUtf8(context.file),
                      context.line, text});
}

class TraceChannelGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        logged.clear();
        previous = qInstallMessageHandler(&Capture);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QtMessageHandler previous = nullptr;
    CQtPlatform platform;
};

TEST_F(TraceChannelGuiTest, TraceIsOffUntilSwitchedOn)
{
    PLATFORM_TRACE(platform, "OnPaint\r\n");
    EXPECT_TRUE(logged.empty());

    QLoggingCategory::setFilterRules(QStringLiteral("zenthar.view.debug=true"));
    PLATFORM_TRACE(platform, "Pixel Format %d\r\n", 3);
    const int line = __LINE__ - 1;

    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].type, QtDebugMsg);
    EXPECT_EQ(logged[0].category, "zenthar.view");
    EXPECT_EQ(logged[0].text, "Pixel Format 3") << "the line end is the message's own";
    EXPECT_TRUE(logged[0].file.endsWith("QtPlatformGuiTest.cpp"));
    EXPECT_EQ(logged[0].line, line);
}

TEST_F(TraceChannelGuiTest, DebugAssertionReportsFileAndLineAndGoesOn)
{
    PLATFORM_ASSERT(platform, 1 + 1 == 3);
    const int line = __LINE__ - 1;

    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].type, QtWarningMsg);
    EXPECT_EQ(logged[0].category, "zenthar.view");
    EXPECT_TRUE(logged[0].text.contains("QtPlatformGuiTest.cpp"));
    EXPECT_TRUE(logged[0].text.contains(QString::number(line)));
}

} // namespace
