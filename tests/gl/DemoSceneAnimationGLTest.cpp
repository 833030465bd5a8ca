// The pieces of the demo scene's animation one at a time: turning directions,
// picking the quad that faces a direction, detaching and re-attaching quads,
// and the message panel's motion. Each runs on a fresh scene on a real
// headless Mesa context.

#include "Constants.h"
#include "GLReadBack.h"
#include "GLTestContext.h"
#include "Matrix4.h"
#include "RegistryProbe.h"
#include "SceneMatrices.h"
#include "TexMotionPause.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/GLOrbMotionLoose.h"
#include "demoscene/GLTexMotion.h"

#include <array>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace {

// Of that very class, not one derived from it.
template <typename Motion>
bool IsExactly(const CGLMotionControl* control)
{
    // The null test has to come first, because typeid on a dereferenced null pointer throws
    // std::bad_typeid. typeid compares the dynamic type, so a loose motion does not pass as a
    // plain orbit motion, which a dynamic_cast could let through if one derives from the other.
    return control != nullptr && typeid(*control) == typeid(Motion);
}

class DemoSceneAnimationGLTest : public GLTest {
protected:
    void SetUp() override
    {
        // The scene member is constructed with the fixture, before any context is set up here, so
        // Create has to wait until the base SetUp has run.
        GLTest::SetUp();
        scene.Create();
    }

    // A quad's normal turned by the start angles (30, 70) of every orbit.
    CGLVector TurnedNormal(std::size_t k) const
    {
        const CGLVector& n = scene.GetLists()[k].GetNormal();
        // The list keeps its normal unturned. A direction meant to hit quad k therefore needs the
        // orbit's rotation applied first, and it holds only while the orbits still stand at (30,
        // 70).
        const auto turned = OrbitRotation(30, 70).TurnDirection(n.x, n.y, n.z);
        return CGLVector(turned[0], turned[1], turned[2]);
    }

    CGLDemoScene scene;
};

TEST_F(DemoSceneAnimationGLTest, TransformDirectionTurnsAndNormalises)
{
    std::array<double, 16> matrix{};
    CGLOrbMotion(OrbParams(0, {30, 70})).GetMatrix(matrix.data());
    // The input has length 2, so a result of length 1 shows that the vector is normalised as well
    // as turned.
    const CGLVector& result = TransformDirection(matrix.data(), CGLVector(0, 2, 0));
    const auto expected = OrbitRotation(30, 70).TurnDirection(0, 1, 0);
    EXPECT_NEAR(result.x, expected[0], 1e-5);
    EXPECT_NEAR(result.y, expected[1], 1e-5);
    EXPECT_NEAR(result.z, expected[2], 1e-5);
    EXPECT_NEAR(result.Length(), 1.0, 1e-12);
    // One static result, overwritten by the next call.
    const CGLVector& again = TransformDirection(Matrix4::Identity().m.data(), CGLVector(3, 0, 0));
    // result is a reference to the same static, so it now reads (1, 0, 0), from (3, 0, 0) under
    // the identity. The checks on the first direction had to come before the second call.
    EXPECT_EQ(&again, &result);
    EXPECT_NEAR(result.x, 1.0, 1e-6);
}

TEST_F(DemoSceneAnimationGLTest, PickChoosesTheQuadFacingTheDirection)
{
    // With 14 quads to a ring these are the first and last of ring 0, ring 2 sector 12 (2 x 14 +
    // 12 = 40) and the very last quad.
    for (const std::size_t k : {0u, 13u, 40u, 97u})
        EXPECT_EQ(scene.Pick(TurnedNormal(k)), static_cast<int>(k));
}

// A scene in which two quads can be given the same normal.
class TieScene : public CGLDemoScene {
public:
    void CopyNormal(std::size_t from, std::size_t to)
    {
        lists[to].SetNormal(lists[from].GetNormal());
    }
};

TEST_F(DemoSceneAnimationGLTest, EqualDistancesKeepTheLowerIndex)
{
    TieScene tie;
    tie.Create();
    // Quads 20 and 60 now have equal normals and so equal distances to any direction. The
    // direction itself comes from the fixture's scene, whose quad 60 was built the same way.
    tie.CopyNormal(60, 20);
    EXPECT_EQ(tie.Pick(TurnedNormal(60)), 20);
    ASSERT_TRUE(tie.Detach(TurnedNormal(60)));
    EXPECT_TRUE(IsExactly<CGLOrbMotionLoose>(tie.GetLists()[20].GetMotionControl()));
    // With quad 20 loose, its twin at the higher index is the nearest one left.
    EXPECT_EQ(tie.Pick(TurnedNormal(60)), 60);
}

TEST_F(DemoSceneAnimationGLTest, DetachGivesTheQuadALooseMotionFromItsOrbit)
{
    const CGLVector direction = TurnedNormal(40);
    // Only the address is compared later; the object itself must not be used after Detach, which
    // drops it from the live orbits.
    const CGLMotionControl* before = scene.GetLists()[40].GetMotionControl();
    const std::size_t orbitsBefore = LiveSize<CGLOrbMotion>();

    ASSERT_TRUE(scene.Detach(direction));

    CGLMotionControl* control = scene.GetLists()[40].GetMotionControl();
    ASSERT_NE(control, before);
    // The exact class is asserted before the static_cast below, which checks nothing itself.
    ASSERT_TRUE(typeid(*control) == typeid(CGLOrbMotionLoose));
    EXPECT_EQ(control->RefCount(), 1);
    EXPECT_EQ(LiveSize<CGLOrbMotion>(), orbitsBefore - 1);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<CGLOrbMotionLoose>()), control), 1);
    const LooseOrbParams& p = static_cast<CGLOrbMotionLoose*>(control)->GetLooseParams();
    // The home values are the orbit's own speed and angles at the moment of detaching, while the
    // spin starts from zero angles with a speed of its own.
    EXPECT_EQ(p.homeSpeed, -1);
    EXPECT_EQ(p.homeAngles.x, 30);
    EXPECT_EQ(p.homeAngles.y, 70);
    EXPECT_EQ(p.spinSpeed, 5);
    EXPECT_EQ(p.spinAngles.x, 0);
    EXPECT_EQ(p.spinAngles.y, 0);
    EXPECT_EQ(p.step, 0.07);
    EXPECT_EQ(p.travelled, 0.0);
    EXPECT_EQ(p.pivot.x, scene.GetPivots()[40].x);
    EXPECT_EQ(p.pivot.y, scene.GetPivots()[40].y);
    EXPECT_EQ(p.pivot.z, scene.GetPivots()[40].z);
    EXPECT_EQ(p.direction.x, direction.x);
    EXPECT_EQ(p.direction.y, direction.y);
    EXPECT_EQ(p.direction.z, direction.z);
    EXPECT_EQ(p.GetList(), &scene.GetLists()[40]);

    // A loose quad is no longer a candidate.
    EXPECT_NE(scene.Pick(direction), 40);
}

TEST_F(DemoSceneAnimationGLTest, WhenEveryQuadIsLooseNothingIsPickedOrTouched)
{
    const CGLVector direction(0, 0, 1);
    // One direction is enough: each call takes the nearest quad still in orbit, so 98 calls use up
    // all 98.
    for (int i = 0; i < 98; ++i)
        ASSERT_TRUE(scene.Detach(direction)) << i;
    std::vector<const CGLMotionControl*> controls;
    for (const CGLList& list : scene.GetLists()) {
        ASSERT_TRUE(IsExactly<CGLOrbMotionLoose>(list.GetMotionControl()));
        controls.push_back(list.GetMotionControl());
    }

    EXPECT_EQ(scene.Pick(direction), -1);
    EXPECT_FALSE(scene.Detach(direction));

    // The refused Detach must not have swapped any control, so each address is compared with the
    // one noted before it.
    for (std::size_t k = 0; k < 98; ++k)
        EXPECT_EQ(scene.GetLists()[k].GetMotionControl(), controls[k]) << k;
}

TEST_F(DemoSceneAnimationGLTest, ReattachWithNothingFinishedChangesNothing)
{
    ASSERT_TRUE(scene.Detach(TurnedNormal(5)));
    const CGLMotionControl* loose = scene.GetLists()[5].GetMotionControl();
    // True means that loose motions remain, not that a quad was put back.
    EXPECT_TRUE(scene.Reattach());
    EXPECT_EQ(scene.GetLists()[5].GetMotionControl(), loose);
}

TEST_F(DemoSceneAnimationGLTest, ReattachGivesTheLastFinishedQuadTheMastersOrbit)
{
    ASSERT_TRUE(scene.Detach(TurnedNormal(5)));
    ASSERT_TRUE(scene.Detach(TurnedNormal(60)));
    auto* loose5 = static_cast<CGLOrbMotionLoose*>(scene.GetLists()[5].GetMotionControl());
    auto* loose60 = static_cast<CGLOrbMotionLoose*>(scene.GetLists()[60].GetMotionControl());
    loose60->NotifyFinished();
    loose5->NotifyFinished();
    // These values differ from the start values (-1 and 30, 70) that the loose motions keep as
    // home, so finding them on quad 5 proves they came from the master.
    scene.GetMasterMotion()->GetParams() = OrbParams(1, {12, 34});

    // The most recent announcement first; loose motions remain, so the
    // cycle is not over.
    EXPECT_TRUE(scene.Reattach());
    CGLMotionControl* control = scene.GetLists()[5].GetMotionControl();
    ASSERT_TRUE(typeid(*control) == typeid(CGLOrbMotion));
    OrbParams& params = static_cast<CGLOrbMotion*>(control)->GetParams();
    EXPECT_EQ(params.GetSpeed(), 1);
    EXPECT_EQ(params.GetAngles().x, 12);
    EXPECT_EQ(params.GetAngles().y, 34);
    // One call puts back one quad: 60 had announced itself too, but stays loose and queued for the
    // next call.
    EXPECT_EQ(scene.GetLists()[60].GetMotionControl(), loose60);
    EXPECT_EQ(FinishedSize<CGLOrbMotionLoose>(), 1u);

    // The last loose quad back: the live array of the loose class is empty.
    EXPECT_FALSE(scene.Reattach());
    EXPECT_TRUE(IsExactly<CGLOrbMotion>(scene.GetLists()[60].GetMotionControl()));
    // The class keeps its registry entry when its last object goes, so the array is found but
    // empty. The null check guards the dereference that follows.
    ASSERT_NE(FindLive(ClassKey<CGLOrbMotionLoose>()), nullptr);
    EXPECT_TRUE(FindLive(ClassKey<CGLOrbMotionLoose>())->empty());
    EXPECT_EQ(FinishedSize<CGLOrbMotionLoose>(), 0u);
}

double PanelPosition(const CGLDemoScene& scene)
{
    // The cast is unchecked and relies on Create having given the panel list a CGLTexMotion.
    return static_cast<CGLTexMotion*>(scene.GetMessageList().GetMotionControl())
        ->GetParams()
        .position;
}

TEST_F(DemoSceneAnimationGLTest, PanelMovesOnlyWhileShown)
{
    // Done before the first frame, so that a pause left over cannot swallow any of the steps
    // counted below.
    ASSERT_TRUE(DrainTexMotionPause());
    scene.Render();
    EXPECT_EQ(PanelPosition(scene), 0.0);

    scene.ToggleMessage();
    EXPECT_TRUE(scene.IsMessageShown());
    for (int i = 0; i < 5; ++i)
        scene.Render();
    // Five shown frames of 0.1 each. The tolerance absorbs the rounding of repeated addition, as
    // 0.1 has no exact binary form.
    EXPECT_NEAR(PanelPosition(scene), 0.5, 1e-12);

    scene.ToggleMessage();
    for (int i = 0; i < 20; ++i)
        scene.Render();
    // Had the hidden frames counted, 20 of them would have added 2.0.
    EXPECT_NEAR(PanelPosition(scene), 0.5, 1e-12);

    scene.ToggleMessage();
    scene.Render();
    // Showing the panel again resumes from 0.5 instead of starting over.
    EXPECT_NEAR(PanelPosition(scene), 0.6, 1e-12);
}

TEST_F(DemoSceneAnimationGLTest, PanelIsPlacedInBeginFrameBeforeTheSphere)
{
    ASSERT_TRUE(DrainTexMotionPause());
    scene.ToggleMessage();
    scene.BeginFrame();
    const double p = PanelPosition(scene);
    EXPECT_NEAR(p, 0.1, 1e-12);
    // Only BeginFrame has run, so the modelview still holds the panel's placement. It must match
    // the position after this frame's step, 0.1, not the 0 before it.
    EXPECT_TRUE(MatrixNear(ReadModelview().data(), PanelMatrix(p)));
}

} // namespace
