#include "ViewFixture.h"

using ::testing::ElementsAre;

namespace {

class ChildViewSizeTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_TRUE(CreateView());
        ClearRecords();
    }
};

struct EmptySize {
    int cx;
    int cy;
};

void PrintTo(const EmptySize& size, std::ostream* os)
{
    *os << size.cx << " x " << size.cy;
}

class ChildViewEmptySizeTest : public ChildViewSizeTest,
                               public ::testing::WithParamInterface<EmptySize> {};

TEST_P(ChildViewEmptySizeTest, MakesNoGLCallAndTracesOnlyOnSize)
{
    view->OnSize(SIZE_RESTORED, GetParam().cx, GetParam().cy);

    EXPECT_EQ(platform.GLCalls(), 0);
    EXPECT_EQ(platform.CallCount("MakeCurrent"), 0);
    EXPECT_EQ(platform.CallCount("GetDC"), 0);
    EXPECT_THAT(platform.TraceTexts(), ElementsAre("OnSize\r\n"));
    ASSERT_EQ(platform.defaultMessages.size(), 1u);
    EXPECT_EQ(platform.defaultMessages.front().first, WindowMessage::Size);
}

INSTANTIATE_TEST_SUITE_P(Size, ChildViewEmptySizeTest,
                         ::testing::Values(EmptySize{0, 0}, EmptySize{0, 480}, EmptySize{640, 0},
                                           EmptySize{-1, 480}, EmptySize{640, -3}));

TEST_F(ChildViewSizeTest, SetsPerspectiveAndViewportThenReleasesTheContext)
{
    view->OnSize(SIZE_RESTORED, 640, 480);

    EXPECT_THAT(CallsAmong(platform,
                           {"GetDC", "MakeCurrent", "glMatrixMode", "glGetError", "glLoadIdentity",
                            "gluPerspective", "glViewport", "ReleaseCurrent", "ReleaseDC"}),
                ElementsAre("GetDC", "MakeCurrent", "glMatrixMode", "glGetError", "glLoadIdentity",
                            "gluPerspective", "glViewport", "ReleaseCurrent", "ReleaseDC"));
    EXPECT_EQ(platform.matrixMode, static_cast<GLenum>(GL_PROJECTION));
    EXPECT_THAT(platform.perspective, ElementsAre(60.0, 640.0 / 480.0, 1.0, 15.0));
    EXPECT_THAT(platform.viewport, ElementsAre(0, 0, 640, 480));
    EXPECT_THAT(platform.TraceTexts(), ElementsAre("OnSize\r\n"));
    EXPECT_EQ(platform.CurrentContext(), nullptr);
    EXPECT_EQ(platform.OpenDCs(), 0);
}

TEST_F(ChildViewSizeTest, AspectIsTheExactQuotientNotAnIntegerOne)
{
    view->OnSize(SIZE_RESTORED, 1001, 3);

    ASSERT_EQ(platform.perspective.size(), 4u);
    EXPECT_DOUBLE_EQ(platform.perspective[1], 1001.0 / 3.0);
}

TEST_F(ChildViewSizeTest, FailedMakeCurrentIsTracedAndLeavesTheProjectionAlone)
{
    platform.script.errorCode = 0x2ab;
    platform.script.failMakeCurrent = {platform.MakeCurrentCalls() + 1};

    view->OnSize(SIZE_RESTORED, 640, 480);

    EXPECT_THAT(platform.TraceTexts(), ElementsAre("OnSize\r\n", "wglMakeCurrent Failed 2ab\r\n"));
    EXPECT_EQ(platform.GLCalls(), 0);
    EXPECT_EQ(platform.OpenDCs(), 0);
}

TEST_F(ChildViewSizeTest, ReportsOneGLErrorAfterSelectingTheProjectionAndGoesOn)
{
    platform.script.glErrors = {GL_INVALID_ENUM, GL_INVALID_VALUE};

    view->OnSize(SIZE_RESTORED, 640, 480);

    EXPECT_THAT(platform.TraceTexts(),
                ElementsAre("OnSize\r\n", "MatrixMode had error: #(1280) invalid enumerant\r\n"));
    EXPECT_EQ(platform.CallCount("glGetError"), 1);
    EXPECT_THAT(platform.viewport, ElementsAre(0, 0, 640, 480));
}

} // namespace
