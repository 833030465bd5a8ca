// The orbit motion: its angle arithmetic and the modelview matrix that Apply
// leaves and GetMatrix reports. The matrices are read back from a real
// headless Mesa context and compared with ones composed without OpenGL; the
// one fatal misuse runs in a death test's child.

#include "DeathGLTest.h"
#include "GLReadBack.h"
#include "GLTestContext.h"
#include "NamedCase.h"
#include "SceneMatrices.h"
#include "demoscene/GLOrbMotion.h"

#include <array>

namespace {

// An aggregate whose base comes first, so a case lists its name, then the speed, the start angles
// and the expected angles, in this order.
struct ApplyCase : NamedCase {
    int speed;
    AnglePair start;
    AnglePair after; // angles after one Apply
};

class OrbMotionApplyGLTest : public GLTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(OrbMotionApplyGLTest, AdvancesThenLoadsTheOrbitMatrix)
{
    const ApplyCase& c = GetParam();
    CGLOrbMotion motion(OrbParams(c.speed, c.start));
    // Apply must replace the matrix, not multiply onto it.
    glTranslated(3, 4, 5);

    // One call does both steps, and the comparison below uses the advanced angles. For DemoStart
    // the matrix must be that of (29, 69); one loaded before the advance would still show (30,
    // 70).
    motion.Apply();

    EXPECT_EQ(motion.GetParams().GetAngles().x, c.after.x);
    EXPECT_EQ(motion.GetParams().GetAngles().y, c.after.y);
    EXPECT_EQ(motion.GetParams().GetSpeed(), c.speed);
    EXPECT_TRUE(MatrixNear(ReadModelview().data(), OrbitMatrix(c.after.x, c.after.y)));
}

// The expected angles follow (angle + speed) % 360 with the C++ remainder, which keeps the sign of
// the dividend. So 359 + 1 gives 0, -359 - 1 gives 0 and not -360, -400 + 5 = -395 gives -35, and
// -30 + 725 = 695 gives 335.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrbMotionApplyGLTest,
    ::testing::Values(ApplyCase{"DemoStart", -1, {30, 70}, {29, 69}},
                      ApplyCase{"StandingStill", 0, {10, 20}, {10, 20}},
                      ApplyCase{"ForwardWraps", 1, {359, 358}, {0, 359}},
                      ApplyCase{"BackwardGoesNegative", -1, {0, 1}, {-1, 0}},
                      ApplyCase{"NegativeWrapsToZero", -1, {-359, -358}, {0, -359}},
                      // Out-of-range start angles are only reduced after the
                      // speed has been added.
                      ApplyCase{"ReducedAfterAdding", 5, {400, -400}, {45, -35}},
                      ApplyCase{"LargeSpeed", 725, {30, -30}, {35, 335}}),
    CaseName());

using OrbMotionGLTest = GLTest;

TEST_F(OrbMotionGLTest, TruncatingRemainderRunsThroughNegativeAngles)
{
    // Both angles move by -1 per call but from different starts, so they wrap at different calls:
    // x reaches -360 and becomes 0 at call 390, y at call 430.
    CGLOrbMotion motion(OrbParams(-1, {30, 70}));
    struct Checkpoint {
        int calls;
        int x;
        int y;
    };
    // Keep the call counts ascending. The loop below runs one motion forward and cannot go back,
    // so an entry out of order would be compared with a later state.
    const Checkpoint checkpoints[] = {{1, 29, 69},       {30, 0, 40},       {31, -1, 39},
                                      {70, -40, 0},      {71, -41, -1},     {359, -329, -289},
                                      {360, -330, -290}, {389, -359, -319}, {390, 0, -320},
                                      {391, -1, -321},   {430, -40, 0}};
    int calls = 0;
    for (const Checkpoint& checkpoint : checkpoints) {
        // Counts calls since construction, not since the previous checkpoint: going from 31 to 70
        // makes 39 more calls.
        while (calls < checkpoint.calls) {
            motion.Apply();
            ++calls;
        }
        EXPECT_EQ(motion.GetParams().GetAngles().x, checkpoint.x) << "after " << calls;
        EXPECT_EQ(motion.GetParams().GetAngles().y, checkpoint.y) << "after " << calls;
    }
}

TEST_F(OrbMotionGLTest, AnglesStayWithinAFullTurnEitherWay)
{
    // Speed 7 does not divide 360, so its wraps do not land on 0 each time and the remainder
    // carries over into the next turn.
    for (const int speed : {-7, -1, 1, 7}) {
        CGLOrbMotion motion(OrbParams(speed, {30, 70}));
        // A thousand steps cover more than two full turns at speed 1 and more than nineteen at
        // speed 7, so the bound is tested across several wraps in both directions.
        for (int i = 0; i < 1000; ++i) {
            motion.Apply();
            const AnglePair& a = motion.GetParams().GetAngles();
            ASSERT_TRUE(a.x > -360 && a.x < 360 && a.y > -360 && a.y < 360)
                << "speed " << speed << " step " << i << ": " << a.x << ", " << a.y;
            // The sign follows the direction of travel from a positive start.
            if (speed > 0) {
                ASSERT_GE(a.x, 0);
            }
        }
    }
}

TEST_F(OrbMotionGLTest, SpeedZeroGivesTheSameMatrixEveryTime)
{
    CGLOrbMotion motion(OrbParams(0, {30, 70}));
    motion.Apply();
    const auto first = ReadModelview();
    for (int i = 0; i < 5; ++i) {
        // Clears the matrix left by the previous pass, so an Apply that loaded nothing could not
        // pass by leaving the old one in place.
        glLoadIdentity();
        motion.Apply();
        // Compared without tolerance: unchanged angles must give the very same numbers, with no
        // drift building up from call to call.
        EXPECT_EQ(ReadModelview(), first);
    }
    EXPECT_TRUE(MatrixNear(first.data(), OrbitMatrix(30, 70)));
}

TEST_F(OrbMotionGLTest, ReverseNegatesTheSpeedAndMovesNothingUntilTheNextApply)
{
    CGLOrbMotion motion(OrbParams(-1, {30, 70}));
    motion.Apply();
    motion.Apply(); // (28, 68)
    // Changes the sign of the speed alone; the angles must stay at (28, 68) until the next Apply
    // takes them to (29, 69).
    motion.Reverse();
    EXPECT_EQ(motion.GetParams().GetSpeed(), 1);
    EXPECT_EQ(motion.GetParams().GetAngles().x, 28);
    EXPECT_EQ(motion.GetParams().GetAngles().y, 68);

    motion.Apply();
    EXPECT_EQ(motion.GetParams().GetAngles().x, 29);
    EXPECT_EQ(motion.GetParams().GetAngles().y, 69);

    motion.Reverse();
    EXPECT_EQ(motion.GetParams().GetSpeed(), -1);
    motion.Apply();
    EXPECT_EQ(motion.GetParams().GetAngles().x, 28);
    // The angles have come back to the values they had before the first Reverse, and the matrix
    // must match them again.
    EXPECT_TRUE(MatrixNear(ReadModelview().data(), OrbitMatrix(28, 68)));
}

TEST_F(OrbMotionGLTest, GetParamsIsTheLiveState)
{
    CGLOrbMotion motion(OrbParams(-1, {30, 70}));
    // Writes through the returned reference into the motion itself. The next Apply has to start
    // from here, 100 + 3 = 103 and 200 + 3 = 203; with a copy it would go on from (30, 70).
    motion.GetParams().GetAngles() = AnglePair{100, 200};
    motion.GetParams().speed = 3;
    motion.Apply();
    EXPECT_EQ(motion.GetParams().GetAngles().x, 103);
    EXPECT_EQ(motion.GetParams().GetAngles().y, 203);
}

TEST_F(OrbMotionGLTest, DefaultConstructedStandsStillAtZero)
{
    CGLOrbMotion motion;
    // The motion lives on the stack and no list has taken it, so nothing holds a reference.
    EXPECT_EQ(motion.RefCount(), 0);
    motion.Apply();
    EXPECT_EQ(motion.GetParams().GetSpeed(), 0);
    EXPECT_TRUE(MatrixNear(ReadModelview().data(), OrbitMatrix(0, 0)));
}

TEST_F(OrbMotionGLTest, GetMatrixReportsTheRotationWithoutAdvancing)
{
    CGLOrbMotion motion(OrbParams(-1, {30, 70}));
    motion.Apply(); // (29, 69)
    // Spoils the current matrix on purpose: neither this translation nor the orbit's own offsets
    // may show up in the reported rotation.
    glTranslated(1, 2, 3);

    std::array<double, 16> matrix{};
    motion.GetMatrix(matrix.data());

    EXPECT_TRUE(MatrixNear(matrix.data(), OrbitRotation(29, 69)));
    EXPECT_EQ(motion.GetParams().GetAngles().x, 29);
    EXPECT_EQ(motion.GetParams().GetAngles().y, 69);
    // The rotation is left in the current matrix.
    EXPECT_EQ(ReadModelview(), matrix);

    std::array<double, 16> again{};
    // The current matrix now already holds the rotation. An equal second result shows that
    // GetMatrix starts afresh and does not multiply onto what it finds.
    motion.GetMatrix(again.data());
    EXPECT_EQ(again, matrix);
}

TEST_F(OrbMotionGLTest, GetMatrixAtZeroAnglesIsTheIdentity)
{
    // The speed is not zero, so a GetMatrix that advanced the angles would report a rotation by 4
    // degrees and fail.
    CGLOrbMotion motion(OrbParams(4, {0, 0}));
    glRotated(33, 1, 1, 0);
    std::array<double, 16> matrix{};
    motion.GetMatrix(matrix.data());
    // Tolerance 0 asks for exact ones and zeros, so no trace of the 33 degree rotation may remain.
    EXPECT_TRUE(MatrixNear(matrix.data(), Matrix4::Identity(), 0));
}

using OrbMotionFatalGLTest = DeathGLTest;

TEST_F(OrbMotionFatalGLTest, GetMatrixWithoutABufferEndsTheProgram)
{
    CGLOrbMotion motion(OrbParams(-1, {30, 70}));
    // The call runs in a child process, which must exit with code 1 and print the message; the
    // pattern accepts any line number, so edits to that source file do not break the test.
    EXPECT_EXIT(motion.GetMatrix(nullptr), ::testing::ExitedWithCode(1),
                "Assertion failed in File .*common/demoscene/GLOrbMotion.cpp Line [0-9]+\n");
}

} // namespace
