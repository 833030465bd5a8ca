// The view's creation handler on the fake platform, with a real headless Mesa
// context made current behind it: the pixel format it asks for, its window
// class and styles, and the context, scene and timer it leaves. A table of
// scripted failures, one per step that can stop creation, checks what is
// traced, answered and held afterwards.

#include "ViewFixture.h"

#include "NamedCase.h"
#include "demoscene/GLDemoScene.h"

#include <functional>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;

namespace {

using ChildViewCreateTest = ViewTest;

// The checks run on the view as CreateView left it, with an unscripted fake. A 50 period, timer id
// 123 and pixel format 1 are therefore what creation gives when nothing is changed beforehand.
TEST_F(ChildViewCreateTest, CreatesContextSceneAndTimerAndLeavesTheContextCurrent)
{
    ASSERT_TRUE(CreateView());

    EXPECT_THAT(platform.TraceTexts(), ElementsAre("OnCreate\r\n", "Pixel Format 1\r\n"));
    EXPECT_NE(view->GetContext(), nullptr);
    // Creation does not release the context, unlike the size and paint handlers, which leave none
    // current. Anything that runs straight after creation finds this context current.
    EXPECT_EQ(platform.CurrentContext(), view->GetContext());
    ASSERT_NE(view->GetScene(), nullptr);
    EXPECT_EQ(view->GetScene()->GetLists().size(), 98u);
    EXPECT_EQ(view->GetTimerID(), 123u);
    EXPECT_EQ(platform.timers, (std::map<std::uintptr_t, unsigned>{{123, 50}}));
    EXPECT_EQ(view->GetPalette(), nullptr) << "a true-colour format needs no palette";
    EXPECT_EQ(platform.OpenDCs(), 0);
    EXPECT_TRUE(platform.assertions.empty());
    // Only the named calls are compared, in the order they were made. The order matters: a device
    // context needs its pixel format set before a context can be created on it, and the device
    // context is given back last.
    EXPECT_THAT(
        CallsAmong(platform, {"GetDC", "ChoosePixelFormat", "SetPixelFormat", "CreateContext",
                              "DescribePixelFormat", "MakeCurrent", "SetTimer", "ReleaseDC"}),
        ElementsAre("GetDC", "ChoosePixelFormat", "SetPixelFormat", "CreateContext",
                    "DescribePixelFormat", "MakeCurrent", "SetTimer", "ReleaseDC"));
    // Guards front() on the next line, which is undefined on an empty container. Create has to be
    // the first message passed to default handling.
    ASSERT_FALSE(platform.defaultMessages.empty());
    EXPECT_EQ(platform.defaultMessages.front().first, WindowMessage::Create);
}

TEST_F(ChildViewCreateTest, TimerRunsAtThePeriodSetBeforeCreation)
{
    // Has to come before CreateView, since creation starts the timer with the period held at that
    // moment: 7 here in place of 50.
    view->SetTimerPeriod(7);
    ASSERT_TRUE(CreateView());

    EXPECT_EQ(platform.timers, (std::map<std::uintptr_t, unsigned>{{123, 7}}));
}

TEST_F(ChildViewCreateTest, AsksForDoubleBufferedRgbaWith24ColourAnd32DepthBits)
{
    ASSERT_TRUE(CreateView());

    const PIXELFORMATDESCRIPTOR& pfd = platform.requested;
    EXPECT_EQ(pfd.nSize, 40);
    EXPECT_EQ(pfd.nVersion, 1);
    // 0x25 is PFD_SUPPORT_OPENGL (0x20), PFD_DRAW_TO_WINDOW (0x04) and PFD_DOUBLEBUFFER (0x01).
    EXPECT_EQ(pfd.dwFlags, 0x25u);
    EXPECT_EQ(pfd.iPixelType, PFD_TYPE_RGBA);
    EXPECT_EQ(pfd.cColorBits, 24);
    EXPECT_EQ(pfd.cDepthBits, 32);
    EXPECT_EQ(pfd.iLayerType, PFD_MAIN_PLANE);
    // These fields are unsigned bytes, so nothing can cancel out and the sum is 0 only when each
    // of them is 0.
    const int unasked = pfd.cRedBits + pfd.cRedShift + pfd.cGreenBits + pfd.cGreenShift +
                        pfd.cBlueBits + pfd.cBlueShift + pfd.cAlphaBits + pfd.cAccumBits +
                        pfd.cStencilBits + pfd.cAuxBuffers;
    EXPECT_EQ(unasked, 0);
}

TEST_F(ChildViewCreateTest, WindowIsClippedWithASunkenEdgeInAClassOfItsOwn)
{
    ASSERT_TRUE(CreateView());

    // WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS and WS_CLIPCHILDREN: 0x40000000 + 0x10000000 +
    // 0x04000000 + 0x02000000.
    EXPECT_EQ(platform.createdWith.style, 0x56000000u);
    EXPECT_EQ(platform.createdWith.dwExStyle, WS_EX_CLIENTEDGE);
    ASSERT_EQ(platform.registeredClasses.size(), 1u);
    const WNDCLASSDESC& wndClass = platform.registeredClasses.front();
    // CS_VREDRAW (1), CS_HREDRAW (2) and CS_DBLCLKS (8) add up to 0x0B.
    EXPECT_EQ(wndClass.style, 0x0Bu);
    EXPECT_EQ(wndClass.cursor, SystemCursor::Arrow);
    EXPECT_EQ(platform.createdWith.lpszClass, "FakeClass1");
}

// Each way creation can stop: what is traced, what the handler answers and
// what the view holds afterwards.
struct CreateFailure : NamedCase {
    // Applied to the fake before the view is created, on top of the settings that all rows share.
    std::function<void(CFakePlatform::Script&)> script;
    bool created;
    std::vector<std::string> traces;
    bool holdsContext;
};

// 0x2ab prints as 683 in decimal and 2ab in hexadecimal.
constexpr std::uint32_t kError = 0x2ab;

// Rows follow the order of the creation steps, so each trace list grows with the progress made. A
// refused creation also traces OnDestroy. A failed MakeCurrent does not refuse it: the window and
// context stay, without scene or timer.
const CreateFailure kCreateFailures[] = {
    {"DefaultCreationFails",
     [](CFakePlatform::Script& s) { s.defCreateResult = -1; },
     false,
     {"OnCreate\r\n", "CChildView::OnDestroy\r\n"},
     false},
    {"ChoosePixelFormatFails",
     [](CFakePlatform::Script& s) { s.choosePixelFormat = 0; },
     false,
     {"OnCreate\r\n", "ChoosePixelFormat Failed 683\r\n", "CChildView::OnDestroy\r\n"},
     false},
    {"SetPixelFormatFails",
     [](CFakePlatform::Script& s) { s.setPixelFormat = false; },
     false,
     {"OnCreate\r\n", "Pixel Format 3\r\n", "SetPixelFormat Failed 683\r\n",
      "CChildView::OnDestroy\r\n"},
     false},
    {"CreateContextFails",
     [](CFakePlatform::Script& s) { s.createContext = false; },
     false,
     {"OnCreate\r\n", "Pixel Format 3\r\n", "wglCreateContext Failed 2ab\r\n",
      "CChildView::OnDestroy\r\n"},
     false},
    {"MakeCurrentFails",
     [](CFakePlatform::Script& s) { s.failMakeCurrent = {1}; },
     true,
     {"OnCreate\r\n", "Pixel Format 3\r\n", "wglMakeCurrent Failed 2ab\r\n"},
     true},
};

class ChildViewCreateFailureTest : public ViewTest,
                                   public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(ChildViewCreateFailureTest, TracesAnswersAndHolds)
{
    const CreateFailure& failure = GetParam();
    platform.script.errorCode = kError;
    // Set before the row's own script runs, so that ChoosePixelFormatFails can replace the 3 with
    // 0. The later rows trace it as "Pixel Format 3".
    platform.script.choosePixelFormat = 3;
    failure.script(platform.script);

    EXPECT_EQ(CreateView(), failure.created);

    EXPECT_THAT(platform.TraceTexts(), ElementsAreArray(failure.traces));
    EXPECT_EQ(platform.HasWindowHandle(), failure.created);
    EXPECT_EQ(view->GetContext() != nullptr, failure.holdsContext);
    // Counted on the platform as well as through the view's pointer, so a context that the view
    // forgot without deleting would show up here.
    EXPECT_EQ(platform.LiveContexts(), failure.holdsContext ? 1 : 0);
    EXPECT_EQ(view->GetScene(), nullptr);
    EXPECT_EQ(view->GetTimerID(), 0u);
    EXPECT_EQ(platform.CallCount("SetTimer"), 0);
    EXPECT_EQ(platform.OpenDCs(), 0) << "the device context is released on every way out";
    EXPECT_EQ(platform.CurrentContext(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Create, ChildViewCreateFailureTest, ::testing::ValuesIn(kCreateFailures),
                         CaseName());

// A timer failure is reported through an assertion, not a trace, so the trace list is the same as
// in a successful creation. The scene is kept and the timer id stays 0.
TEST_F(ChildViewCreateTest, ReportsATimerThatCannotStartAndGoesOn)
{
    platform.script.setTimer = false;

    ASSERT_TRUE(CreateView());

    EXPECT_NE(view->GetScene(), nullptr);
    EXPECT_EQ(view->GetTimerID(), 0u);
    ASSERT_EQ(platform.assertions.size(), 1u);
    EXPECT_THAT(platform.assertions.front().first, EndsWith("ChildView.cpp"));
    EXPECT_GT(platform.assertions.front().second, 0);
    EXPECT_THAT(platform.TraceTexts(), ElementsAre("OnCreate\r\n", "Pixel Format 1\r\n"));
}

TEST_F(ChildViewCreateTest, TracesWithTheSourceFileAndLineOfTheCall)
{
    ASSERT_TRUE(CreateView());

    ASSERT_EQ(platform.traces.size(), 2u);
    EXPECT_THAT(platform.traces[0].file, EndsWith("childview/ChildView.cpp"));
    // Comparing the two lines with each other avoids fixed line numbers, which would break with
    // each edit of the view's source. The pixel format trace only has to stand below the OnCreate
    // one.
    EXPECT_GT(platform.traces[1].line, platform.traces[0].line);
}

} // namespace
