// The loose orbit motion: its flight, tumble and frozen orbit, the way out
// and back counted step by step, and when it announces that it is home. The
// modelview matrix is read back from a real headless Mesa context and compared
// with one composed without OpenGL.

#include "GLReadBack.h"
#include "GLTestContext.h"
#include "Matrix4.h"
#include "RegistryProbe.h"
#include "SceneMatrices.h"
#include "cgl/GLList.h"
#include "demoscene/GLOrbMotionLoose.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The values the demo scene gives a quad that comes loose.
LooseOrbParams DemoParams(CGLList* list = nullptr)
{
    // In order: the home orbit's speed and angles, the tumble's speed and start angles, the step
    // per Apply, the distance already travelled, the pivot and the direction. The direction has
    // length 1 (0.36 + 0.64), so the travelled distance is in scene units.
    return LooseOrbParams(-1, {29, 69}, 5, {0, 0}, 0.07, 0.0, CGLVector(0.2, 0.9, 0.3),
                          CGLVector(0.6, 0, 0.8), list);
}

using OrbMotionLooseGLTest = GLTest;

TEST_F(OrbMotionLooseGLTest, DemoValuesStepAndTumbleFromTheFirstApply)
{
    CGLOrbMotionLoose motion(DemoParams());
    motion.Apply();
    // A reference to the motion's own record, so the checks after the loop read the values as the
    // later Apply calls left them.
    const LooseOrbParams& p = motion.GetLooseParams();
    EXPECT_DOUBLE_EQ(p.travelled, 0.07);
    EXPECT_EQ(p.spinAngles.x, 5);
    EXPECT_EQ(p.spinAngles.y, 5);

    // Starts at 1 because one Apply has been made already. That makes 72 in all, and 72 * 5 = 360
    // wraps the tumble back to 0.
    for (int i = 1; i < 72; ++i)
        motion.Apply();
    EXPECT_EQ(p.spinAngles.x, 0);
    EXPECT_EQ(p.spinAngles.y, 0);
    // The record is carried unchanged otherwise, the inherited orbit too.
    EXPECT_EQ(p.homeSpeed, -1);
    EXPECT_EQ(p.homeAngles.x, 29);
    EXPECT_EQ(p.homeAngles.y, 69);
    EXPECT_EQ(p.spinSpeed, 5);
    // The base class keeps an orbit record of its own, apart from the home orbit, and it stays at
    // zero while the loose motion runs.
    EXPECT_EQ(motion.GetParams().GetSpeed(), 0);
    EXPECT_EQ(motion.GetParams().GetAngles().x, 0);
    EXPECT_EQ(motion.GetParams().GetAngles().y, 0);
}

TEST_F(OrbMotionLooseGLTest, ApplyLoadsFlightOrbitAndTumble)
{
    // Pivot, tumble angles and distance are all nonzero here, so a factor that is missing or in
    // the wrong place changes the matrix.
    const CGLVector pivot(0.3, 0.8, 0.5);
    const CGLVector direction(0.6, 0, 0.8);
    CGLOrbMotionLoose motion(
        LooseOrbParams(-1, {29, 69}, 5, {10, 20}, 0.07, 1.0, pivot, direction, nullptr));
    glRotated(10, 0, 0, 1);

    motion.Apply();

    // The step is added before the matrix is built: 1.0 + 0.07. The tumble likewise goes from (10,
    // 20) to (15, 25).
    const double t = 1.07;
    // Read from the right: the pivot moves to the origin, the tumble turns about it, first Y then
    // X, and the pivot moves back. The orbit follows, and the flight comes last, so its direction
    // is not turned by the orbit.
    const Matrix4 expected = Matrix4::Translation(0.6 * t, 0, 0.8 * t) * OrbitMatrix(29, 69) *
                             Matrix4::Translation(0.3, 0.8, 0.5) * Matrix4::RotationX(15) *
                             Matrix4::RotationY(25) * Matrix4::Translation(-0.3, -0.8, -0.5);
    EXPECT_TRUE(MatrixNear(ReadModelview().data(), expected));
}

TEST_F(OrbMotionLooseGLTest, AtHomeItSitsWhereTheOrbitMotionLastPutIt)
{
    // With step and tumble speed at zero, Apply changes nothing and flight and tumble drop out,
    // leaving the home orbit alone.
    CGLOrbMotionLoose loose(LooseOrbParams(-1, {29, 69}, 0, {0, 0}, 0.0, 0.0,
                                           CGLVector(0.2, 0.9, 0.3), CGLVector(0.6, 0, 0.8),
                                           nullptr));
    loose.Apply();
    const auto looseMatrix = ReadModelview();

    // Speed 0 keeps Apply from advancing the orbit, so both motions are compared at (29, 69).
    CGLOrbMotion orbit(OrbParams(0, {29, 69}));
    orbit.Apply();
    const auto orbitMatrix = ReadModelview();

    EXPECT_TRUE(MatrixNear(looseMatrix.data(), OrbitMatrix(29, 69)));
    EXPECT_TRUE(MatrixNear(looseMatrix.data(), Matrix4{orbitMatrix}, 1e-6));
}

TEST_F(OrbMotionLooseGLTest, OutFortyStepsAndBackFinishesOnTheThirtyNinthStep)
{
    const std::string key = ClassKey<CGLOrbMotionLoose>();
    // The finished array is shared by the whole class and outlives a test, so the size is compared
    // with this starting value and not with zero.
    const std::size_t finishedBefore = FinishedSize<CGLOrbMotionLoose>();
    auto* motion = new CGLOrbMotionLoose(DemoParams());
    // Held by pointer so that the test can let the list go before it ends. The list has the sole
    // reference to the motion, so neither motion nor p may be used after that.
    auto list = std::make_unique<CGLList>(motion);
    const LooseOrbParams& p = motion->GetLooseParams();

    for (int i = 0; i < 40; ++i)
        motion->Apply();
    // Forty additions of 0.07 pick up rounding errors, hence the tolerance; the integer angles are
    // exact at 40 * 5 = 200.
    EXPECT_NEAR(p.travelled, 2.8, 1e-12);
    EXPECT_EQ(p.spinAngles.x, 200);
    EXPECT_EQ(p.spinAngles.y, 200);

    motion->Reverse();
    EXPECT_DOUBLE_EQ(p.step, -0.07);
    EXPECT_EQ(p.spinSpeed, -5);
    EXPECT_NEAR(p.travelled, 2.8, 1e-12);

    // Home is announced once no more than one step remains. After 38 steps back about 0.14 is
    // left, still two steps away, so there must be no entry yet.
    for (int back = 1; back <= 38; ++back) {
        motion->Apply();
        ASSERT_EQ(p.spinAngles.x, 200 - 5 * back);
        ASSERT_EQ(Occurrences(FindFinished(key), motion), 0) << "step back " << back;
    }
    // About 0.07 is left now. Rounding has put it just below one step, as the checks on travelled
    // show, so this call announces, with 200 - 39 * 5 = 5 degrees of tumble still to go.
    motion->Apply();
    EXPECT_EQ(Occurrences(FindFinished(key), motion), 1);
    EXPECT_EQ(p.spinAngles.x, 5);
    EXPECT_EQ(p.spinAngles.y, 5);
    EXPECT_GT(p.travelled, 0);
    EXPECT_LT(p.travelled, 0.07);
    // The entry in the finished array does not count as a reference; the list's is still the only
    // one.
    EXPECT_EQ(motion->RefCount(), 1);

    // Let go after the first announcement, as the scene does.
    list.reset();
    // Releasing the motion must also take its entry out of the finished array, or a dangling
    // pointer would stay behind.
    EXPECT_EQ(FinishedSize<CGLOrbMotionLoose>(), finishedBefore);
}

TEST_F(OrbMotionLooseGLTest, AFortiethStepBackAnnouncesAgain)
{
    auto* motion = new CGLOrbMotionLoose(DemoParams());
    CGLList list(motion);
    for (int i = 0; i < 40; ++i)
        motion->Apply();
    motion->Reverse();
    // Goes one step past the first announcement. Steps 39 and 40 both find the motion within one
    // step of home, and each adds an entry.
    for (int i = 0; i < 40; ++i)
        motion->Apply();
    const LooseOrbParams& p = motion->GetLooseParams();
    EXPECT_EQ(p.spinAngles.x, 0);
    EXPECT_NEAR(p.travelled, 0, 1e-12);
    EXPECT_EQ(Occurrences(FindFinished(ClassKey<CGLOrbMotionLoose>()), motion), 2);
    // Take one entry out by hand so the list may let go without the fatal
    // check for a double announcement.
    MotionControlArray* finished = FindFinished(ClassKey<CGLOrbMotionLoose>());
    // Removes one of the two equal entries. It has to happen before the end of the test, where the
    // list goes out of scope and releases the motion.
    finished->erase(std::find(finished->begin(), finished->end(), motion));
}

TEST_F(OrbMotionLooseGLTest, ReversedBeforeItsFirstStepFinishesAtOnce)
{
    auto* motion = new CGLOrbMotionLoose(DemoParams());
    CGLList list(motion);
    motion->Reverse();
    // The motion heads inward from distance 0, so the first step takes it to -0.07, past home, and
    // that counts as arrived too.
    motion->Apply();
    EXPECT_DOUBLE_EQ(motion->GetLooseParams().travelled, -0.07);
    EXPECT_EQ(motion->GetLooseParams().spinAngles.x, -5);
    EXPECT_EQ(Occurrences(FindFinished(ClassKey<CGLOrbMotionLoose>()), motion), 1);
}

TEST_F(OrbMotionLooseGLTest, ExactlyOneStepFromHomeFinishes)
{
    // Binary fractions, so the distance comes back exactly.
    auto* motion = new CGLOrbMotionLoose(LooseOrbParams(
        -1, {29, 69}, 5, {0, 0}, 0.5, 0.0, CGLVector(0, 0, 0), CGLVector(1, 0, 0), nullptr));
    CGLList list(motion);
    motion->Apply();
    motion->Apply();
    motion->Reverse();
    motion->Apply();
    // Two steps out and one back leave 1.0 - 0.5 = 0.5, exactly one step. This pins the boundary:
    // a distance equal to the step already counts as home.
    ASSERT_EQ(motion->GetLooseParams().travelled, 0.5);
    EXPECT_EQ(Occurrences(FindFinished(ClassKey<CGLOrbMotionLoose>()), motion), 1);
}

TEST_F(OrbMotionLooseGLTest, StepZeroOnlyTumbles)
{
    auto* motion = new CGLOrbMotionLoose(LooseOrbParams(
        1, {0, 0}, 5, {0, 0}, 0.0, 0.0, CGLVector(0, 1, 0), CGLVector(1, 0, 0), nullptr));
    CGLList list(motion);
    for (int i = 0; i < 100; ++i) {
        motion->Apply();
        // The distance stays at 0, yet nothing may be announced: a motion that is not heading back
        // does not finish, however near home it is.
        ASSERT_EQ(motion->GetLooseParams().travelled, 0);
    }
    // 100 * 5 = 500, and 500 - 360 = 140.
    EXPECT_EQ(motion->GetLooseParams().spinAngles.x, 140);
    EXPECT_EQ(Occurrences(FindFinished(ClassKey<CGLOrbMotionLoose>()), motion), 0);
}

TEST_F(OrbMotionLooseGLTest, NegativeSpinRunsThroughNegativeAngles)
{
    CGLOrbMotionLoose motion(LooseOrbParams(-1, {29, 69}, -5, {0, 0}, 0.07, 0.0, CGLVector(0, 0, 0),
                                            CGLVector(1, 0, 0), nullptr));
    // Pairs of total calls and the angle expected for both axes, with the calls ascending. At call
    // 72 the sum is -360, which the remainder turns into 0 before the angle goes negative again.
    const int expected[][2] = {{1, -5}, {2, -10}, {71, -355}, {72, 0}, {73, -5}};
    int calls = 0;
    for (const auto& checkpoint : expected) {
        while (calls < checkpoint[0]) {
            motion.Apply();
            ++calls;
        }
        EXPECT_EQ(motion.GetLooseParams().spinAngles.x, checkpoint[1]) << calls;
        EXPECT_EQ(motion.GetLooseParams().spinAngles.y, checkpoint[1]) << calls;
    }
}

TEST_F(OrbMotionLooseGLTest, ReverseTwiceFliesOutwardAgain)
{
    CGLOrbMotionLoose motion(DemoParams());
    motion.Apply();
    motion.Reverse();
    // The second Reverse must restore step and tumble speed alike, without moving anything; the
    // Apply below then goes from 0.07 on to 0.14.
    motion.Reverse();
    const LooseOrbParams& p = motion.GetLooseParams();
    EXPECT_DOUBLE_EQ(p.step, 0.07);
    EXPECT_EQ(p.spinSpeed, 5);
    EXPECT_DOUBLE_EQ(p.travelled, 0.07);
    EXPECT_EQ(p.spinAngles.x, 5);
    motion.Apply();
    EXPECT_DOUBLE_EQ(p.travelled, 0.14);
}

TEST_F(OrbMotionLooseGLTest, InheritedMatrixIsTheIdentity)
{
    CGLOrbMotionLoose motion(DemoParams());
    motion.Apply();
    std::array<double, 16> matrix{};
    // GetMatrix comes from the base class and uses the base's own angles, which stay at zero, so
    // neither the home orbit (29, 69) nor the tumble appears in it.
    motion.GetMatrix(matrix.data());
    EXPECT_TRUE(MatrixNear(matrix.data(), Matrix4::Identity(), 0));
}

// The scene makes one only as a probe of the class. Applied, it stands still
// where an orbit at angles (0, 0) puts a list, 12 units straight ahead, never
// announces a return home, and names no list.
TEST_F(OrbMotionLooseGLTest, DefaultConstructedStandsStillTwelveUnitsAhead)
{
    CGLOrbMotionLoose motion;
    for (int i = 0; i < 3; ++i) {
        // Disturbs the matrix before each Apply, so a pass succeeds only if Apply replaces it.
        glRotated(10, 0, 0, 1);
        motion.Apply();
        EXPECT_TRUE(MatrixNear(ReadModelview().data(), Matrix4::Translation(0, 0, -12))) << i;
    }
    // The address serves only to count entries. The motion is on the stack with no list holding
    // it, which is why its reference count is 0 as well.
    EXPECT_EQ(Occurrences(FindFinished(ClassKey<CGLOrbMotionLoose>()), &motion), 0);
    EXPECT_EQ(motion.GetLooseParams().GetList(), nullptr);
    EXPECT_EQ(motion.RefCount(), 0);
}

} // namespace
