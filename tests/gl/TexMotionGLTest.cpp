// The message panel's texture motion: its way out and back, and the rest at
// the near end that all texture motions share. The modelview matrix it leaves
// is read back from a real headless Mesa context and compared with one
// composed without OpenGL.

#include "Constants.h"
#include "GLReadBack.h"
#include "GLTestContext.h"
#include "SceneMatrices.h"
#include "TexMotionPause.h"
#include "demoscene/GLTexMotion.h"

#include <cmath>
#include <vector>

namespace {

// Each test starts with no rest pending.
class TexMotionGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_TRUE(DrainTexMotionPause());
    }
};

struct Call {
    double position;
    double step;
    std::uint32_t pause;
};

TEST_F(TexMotionGLTest, DemoCycleIsOutBackAndRestCountedInCalls)
{
    CGLTexMotion motion(TexParams(0.1, 0.0, FOUR_PI));
    std::vector<Call> calls(1); // calls[0]: before the first Apply
    calls[0] = {0.0, 0.1, 0};
    int matrixMismatches = 0;
    for (int n = 1; n <= 480; ++n) {
        motion.Apply();
        const TexParams& p = motion.GetParams();
        calls.push_back({p.position, p.step, CGLTexMotion::PauseCounter()});
        // Drawn from the position after the step, before any turn.
        if (!MatrixNear(ReadModelview().data(), PanelMatrix(p.position), 2e-5))
            ++matrixMismatches;
    }
    EXPECT_EQ(matrixMismatches, 0);

    std::vector<int> farTurns;
    std::vector<int> nearTurns;
    std::vector<int> resting;
    for (int n = 1; n <= 480; ++n) {
        if (calls[n - 1].step > 0 && calls[n].step < 0)
            farTurns.push_back(n);
        if (calls[n - 1].step < 0 && calls[n].step > 0)
            nearTurns.push_back(n);
        if (calls[n].position == calls[n - 1].position)
            resting.push_back(n);
    }
    EXPECT_EQ(farTurns, (std::vector<int>{126, 477}));
    EXPECT_EQ(nearTurns, (std::vector<int>{252}));
    ASSERT_EQ(resting.size(), 99u);
    EXPECT_EQ(resting.front(), 253);
    EXPECT_EQ(resting.back(), 351);

    EXPECT_NEAR(calls[1].position, 0.1, 1e-12);
    EXPECT_GE(calls[126].position, FOUR_PI);
    EXPECT_NEAR(calls[126].position, 12.6, 1e-9);
    EXPECT_LT(calls[252].position, 0);
    EXPECT_GT(calls[252].position, -1e-9);
    EXPECT_EQ(calls[252].pause, 99u);
    EXPECT_EQ(calls[351].pause, 0u);
    EXPECT_EQ(calls[126].pause, 0u); // the far end gives no rest
    EXPECT_NEAR(calls[352].position, calls[351].position + 0.1, 1e-12);
}

TEST_F(TexMotionGLTest, RestingMotionDrawsTheSameMatrixEveryCall)
{
    CGLTexMotion motion(TexParams(-0.1, 0.0, FOUR_PI));
    motion.Apply();
    const auto first = ReadModelview();
    for (int i = 0; i < 99; ++i) {
        glLoadIdentity();
        motion.Apply();
        ASSERT_EQ(ReadModelview(), first) << "call " << i + 2;
    }
}

TEST_F(TexMotionGLTest, NegativeStepTurnsAndRestsAtTheStart)
{
    CGLTexMotion motion(TexParams(-0.1, 0.0, FOUR_PI));
    motion.Apply();
    EXPECT_DOUBLE_EQ(motion.GetParams().position, -0.1);
    EXPECT_DOUBLE_EQ(motion.GetParams().step, 0.1);
    EXPECT_EQ(CGLTexMotion::PauseCounter(), 99u);
    for (int i = 0; i < 99; ++i) {
        motion.Apply();
        ASSERT_DOUBLE_EQ(motion.GetParams().position, -0.1) << "call " << i + 2;
    }
    EXPECT_EQ(CGLTexMotion::PauseCounter(), 0u);

    // The 101st call moves it to exactly 0, which counts as the near end.
    motion.Apply();
    EXPECT_EQ(motion.GetParams().position, 0.0);
    EXPECT_DOUBLE_EQ(motion.GetParams().step, -0.1);
    EXPECT_EQ(CGLTexMotion::PauseCounter(), 99u);
}

TEST_F(TexMotionGLTest, ExactlyAtTheLimitTurnsWithoutRest)
{
    CGLTexMotion motion(TexParams(0.5, 0.0, 1.0));
    motion.Apply();
    motion.Apply();
    EXPECT_EQ(motion.GetParams().position, 1.0);
    EXPECT_EQ(motion.GetParams().step, -0.5);
    EXPECT_EQ(CGLTexMotion::PauseCounter(), 0u);
    motion.Apply();
    EXPECT_EQ(motion.GetParams().position, 0.5);
}

TEST_F(TexMotionGLTest, TwoMotionsShareOneRest)
{
    CGLTexMotion resting(TexParams(-0.1, 0.0, FOUR_PI));
    CGLTexMotion moving(TexParams(0.1, 1.0, FOUR_PI));
    resting.Apply();
    ASSERT_EQ(CGLTexMotion::PauseCounter(), 99u);

    // Either motion's call counts the shared rest down; neither moves.
    for (int i = 1; i <= 99; ++i) {
        if (i % 2 == 1)
            moving.Apply();
        else
            resting.Apply();
        ASSERT_EQ(CGLTexMotion::PauseCounter(), 99u - i) << "call " << i;
        ASSERT_EQ(moving.GetParams().position, 1.0) << "call " << i;
        ASSERT_DOUBLE_EQ(resting.GetParams().position, -0.1) << "call " << i;
    }
    moving.Apply();
    EXPECT_DOUBLE_EQ(moving.GetParams().position, 1.1);
}

TEST_F(TexMotionGLTest, StepZeroInsideTheRangeNeverMovesOrTurns)
{
    CGLTexMotion motion(TexParams(0, 3.0, FOUR_PI));
    for (int i = 0; i < 400; ++i)
        motion.Apply();
    EXPECT_EQ(motion.GetParams().position, 3.0);
    EXPECT_EQ(motion.GetParams().step, 0);
    EXPECT_FALSE(std::signbit(motion.GetParams().step));
    EXPECT_EQ(CGLTexMotion::PauseCounter(), 0u);
}

} // namespace
