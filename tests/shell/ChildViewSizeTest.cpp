// The view's size handler on the fake platform with a real Mesa context behind
// it: the projection matrix and viewport are read back from the context and
// compared with values worked out by hand. Empty sizes, a context that cannot
// be made current and a scripted OpenGL error show what is traced and what
// is left alone.

#include "ViewFixture.h"

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pointwise;

namespace {

// Mesa keeps its matrices in single precision.
constexpr double kFloatTolerance = 1e-6;

// f = 1 / tan(30 degrees) = sqrt(3).
constexpr double kF = 1.7320508075688772;

// The 60 degree perspective for 640 x 480, near 1, far 15, column by column:
// f / (4 / 3) = 1.2990381, f, (far + near) / (near - far) = -16 / 14, -1
// below it, and 2 far near / (near - far) = -30 / 14.
const std::array<GLdouble, 16> kPerspective640x480 = {
    1.299038105676658,  0, 0, 0, 0, kF, 0, 0, 0, 0, -1.1428571428571428, -1, 0, 0,
    -2.142857142857143, 0};

class ChildViewSizeTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_TRUE(CreateView());
        ClearRecords();
    }

    void ExpectProjectionUntouched()
    {
        const ProjectionState state = ReadProjection();
        EXPECT_EQ(state.matrixMode, kMarked.matrixMode);
        EXPECT_EQ(state.projection, kMarked.projection);
        EXPECT_EQ(state.viewport, kMarked.viewport);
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

TEST_P(ChildViewEmptySizeTest, LeavesTheProjectionAloneAndTracesOnlyOnSize)
{
    MarkProjection();

    view->OnSize(SIZE_RESTORED, GetParam().cx, GetParam().cy);

    EXPECT_EQ(platform.CallCount("MakeCurrent"), 0);
    EXPECT_EQ(platform.CallCount("GetDC"), 0);
    EXPECT_EQ(platform.CallCount("GetGLError"), 0);
    EXPECT_THAT(platform.TraceTexts(), ElementsAre("OnSize\r\n"));
    ASSERT_EQ(platform.defaultMessages.size(), 1u);
    EXPECT_EQ(platform.defaultMessages.front().first, WindowMessage::Size);
    ExpectProjectionUntouched();
}

INSTANTIATE_TEST_SUITE_P(Size, ChildViewEmptySizeTest,
                         ::testing::Values(EmptySize{0, 0}, EmptySize{0, 480}, EmptySize{640, 0},
                                           EmptySize{-1, 480}, EmptySize{640, -3}));

TEST_F(ChildViewSizeTest, SetsPerspectiveAndViewportThenReleasesTheContext)
{
    MarkProjection();

    view->OnSize(SIZE_RESTORED, 640, 480);

    const ProjectionState state = ReadProjection();
    EXPECT_EQ(state.matrixMode, GL_PROJECTION) << "left at the projection matrix";
    EXPECT_THAT(state.projection, Pointwise(DoubleNear(kFloatTolerance), kPerspective640x480));
    EXPECT_THAT(state.viewport, ElementsAre(0, 0, 640, 480));
    EXPECT_THAT(
        CallsAmong(platform, {"GetDC", "MakeCurrent", "GetGLError", "ReleaseCurrent", "ReleaseDC"}),
        ElementsAre("GetDC", "MakeCurrent", "GetGLError", "ReleaseCurrent", "ReleaseDC"));
    EXPECT_THAT(platform.TraceTexts(), ElementsAre("OnSize\r\n"));
    EXPECT_EQ(platform.CurrentContext(), nullptr);
    EXPECT_EQ(platform.OpenDCs(), 0);
}

TEST_F(ChildViewSizeTest, AspectIsTheExactQuotientNotAnIntegerOne)
{
    view->OnSize(SIZE_RESTORED, 1001, 3);

    const ProjectionState state = ReadProjection();
    // f / (1001 / 3) = 0.0051909615; an aspect of 333 would give 0.0052013538.
    EXPECT_NEAR(state.projection[0], 0.0051909614612453865, 1e-9);
    EXPECT_NEAR(state.projection[5], kF, kFloatTolerance);
    EXPECT_THAT(state.viewport, ElementsAre(0, 0, 1001, 3));
}

TEST_F(ChildViewSizeTest, FailedMakeCurrentIsTracedAndLeavesTheProjectionAlone)
{
    platform.script.errorCode = 0x2ab;
    platform.script.failMakeCurrent = {platform.MakeCurrentCalls() + 1};
    MarkProjection();

    view->OnSize(SIZE_RESTORED, 640, 480);

    EXPECT_THAT(platform.TraceTexts(), ElementsAre("OnSize\r\n", "wglMakeCurrent Failed 2ab\r\n"));
    EXPECT_EQ(platform.CallCount("GetGLError"), 0);
    EXPECT_EQ(platform.OpenDCs(), 0);
    ExpectProjectionUntouched();
}

TEST_F(ChildViewSizeTest, ReportsOneGLErrorAfterSelectingTheProjectionAndGoesOn)
{
    platform.script.glErrors = {GL_INVALID_ENUM, GL_INVALID_VALUE};

    view->OnSize(SIZE_RESTORED, 640, 480);

    EXPECT_THAT(platform.TraceTexts(),
                ElementsAre("OnSize\r\n", "MatrixMode had error: #(1280) invalid enumerant\r\n"));
    EXPECT_EQ(platform.CallCount("GetGLError"), 1);
    const ProjectionState state = ReadProjection();
    EXPECT_THAT(state.projection, Pointwise(DoubleNear(kFloatTolerance), kPerspective640x480));
    EXPECT_THAT(state.viewport, ElementsAre(0, 0, 640, 480));
}

} // namespace
