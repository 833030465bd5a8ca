#include "Constants.h"
#include "DeathGLTest.h"
#include "GLReadBack.h"
#include "GLTestContext.h"
#include "RegistryProbe.h"
#include "SphereCorners.h"
#include "cgl/GL.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/GLOrbMotion.h"
#include "demoscene/GLTexMotion.h"

#include <memory>
#include <set>
#include <typeinfo>

namespace {

class DemoSceneGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        scene.Create();
    }

    CGLDemoScene scene;
};

TEST_F(DemoSceneGLTest, CreateBuildsNinetyEightQuadsWithTheirFirstCornersAsPivots)
{
    const auto corners = SphereCorners();
    ASSERT_EQ(scene.GetLists().size(), 98u);
    ASSERT_EQ(scene.GetPivots().size(), 98u);
    for (std::size_t k = 0; k < 98; ++k) {
        const CGLVector& pivot = scene.GetPivots()[k];
        // Exactly: the corners come from summed angles, not from k * delta.
        EXPECT_EQ(pivot.x, corners[k][0][0]) << k;
        EXPECT_EQ(pivot.y, corners[k][0][1]) << k;
        EXPECT_EQ(pivot.z, corners[k][0][2]) << k;
    }
}

TEST_F(DemoSceneGLTest, EveryQuadKeepsTheOutwardNormalOfItsCorners)
{
    const auto corners = SphereCorners();
    for (std::size_t k = 0; k < 98; ++k) {
        const Quad& q = corners[k];
        const Vec3 normal1 = CrossOf(Minus(q[2], q[1]), Minus(q[0], q[1]));
        const Vec3 normal2 = CrossOf(Minus(q[0], q[3]), Minus(q[2], q[3]));
        const Vec3 expected =
            Unit(Dot(normal1, normal1) < Dot(normal2, normal2) ? normal2 : normal1);
        const CGLVector& n = scene.GetLists()[k].GetNormal();
        EXPECT_NEAR(n.x, expected[0], 1e-12) << k;
        EXPECT_NEAR(n.y, expected[1], 1e-12) << k;
        EXPECT_NEAR(n.z, expected[2], 1e-12) << k;
        const Vec3 centre = {(q[0][0] + q[2][0]) / 2, (q[0][1] + q[2][1]) / 2,
                             (q[0][2] + q[2][2]) / 2};
        EXPECT_GT(Dot({n.x, n.y, n.z}, centre), 0.1) << k;
    }
}

TEST_F(DemoSceneGLTest, TopRingQuadsAreTrianglesAtThePole)
{
    const auto corners = SphereCorners();
    for (std::size_t j = 0; j < 14; ++j) {
        const Quad& q = corners[j];
        ASSERT_EQ(q[0], q[3]) << j;
        EXPECT_EQ(scene.GetPivots()[j].y, 1.0);
        // Only the first triangle has an area, so the normal is its normal.
        const Vec3 expected = Unit(CrossOf(Minus(q[2], q[1]), Minus(q[0], q[1])));
        const CGLVector& n = scene.GetLists()[j].GetNormal();
        EXPECT_NEAR(n.x, expected[0], 1e-12) << j;
        EXPECT_NEAR(n.y, expected[1], 1e-12) << j;
        EXPECT_NEAR(n.z, expected[2], 1e-12) << j;
    }
}

struct ColourCase {
    std::size_t list;
    double red, green, blue;
};

class DemoSceneColourGLTest : public DemoSceneGLTest,
                              public ::testing::WithParamInterface<ColourCase> {};

// The colour compiled into a list becomes the current colour when it runs.
TEST_P(DemoSceneColourGLTest, ListSetsItsColour)
{
    const ColourCase& c = GetParam();
    glColor3d(0, 0, 0);
    CGLList copy(scene.GetLists()[c.list]);
    copy.CallList();
    const auto colour = ReadCurrentColour();
    EXPECT_NEAR(colour[0], c.red, 1e-6);
    EXPECT_NEAR(colour[1], c.green, 1e-6);
    EXPECT_NEAR(colour[2], c.blue, 1e-6);
}

// Colour number 7 x ring + sector of 98: sector 7 of ring 0 and sector 0 of
// ring 1 share number 7; ring 6 sector 13 is number 55.
INSTANTIATE_TEST_SUITE_P(Cases, DemoSceneColourGLTest,
                         ::testing::Values(ColourCase{0, 0.2, 0.2, 0.2},
                                           ColourCase{1, 0.4, 0.2, 0.2},
                                           ColourCase{7, 0.6, 0.4, 0.2},
                                           ColourCase{14, 0.6, 0.4, 0.2},
                                           ColourCase{97, 0.2, 0.4, 0.6}));

TEST_F(DemoSceneGLTest, EveryQuadHasAnOrbitMotionOfItsOwn)
{
    const CGLOrbMotion probe;
    std::set<CGLMotionControl*> controls;
    for (const CGLList& list : scene.GetLists()) {
        EXPECT_EQ(list.GetState(), CGLList::Compiled);
        CGLMotionControl* control = list.GetMotionControl();
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(typeid(*control) == typeid(probe));
        EXPECT_EQ(control->RefCount(), 1);
        OrbParams& params = static_cast<CGLOrbMotion*>(control)->GetParams();
        EXPECT_EQ(params.GetSpeed(), -1);
        EXPECT_EQ(params.GetAngles().x, 30);
        EXPECT_EQ(params.GetAngles().y, 70);
        controls.insert(control);
    }
    EXPECT_EQ(controls.size(), 98u);

    CGLOrbMotion* master = scene.GetMasterMotion();
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(typeid(*master) == typeid(probe));
    EXPECT_EQ(master->RefCount(), 0);
    EXPECT_EQ(controls.count(master), 0u);
    EXPECT_EQ(Occurrences(FindLive(ClassKey<CGLOrbMotion>()), master), 0);
    EXPECT_EQ(master->GetParams().GetSpeed(), -1);
    EXPECT_EQ(master->GetParams().GetAngles().x, 30);
    EXPECT_EQ(master->GetParams().GetAngles().y, 70);
}

TEST_F(DemoSceneGLTest, PanelListIsBegunFirstAndCarriesTheTextureMotion)
{
    const CGLList& panel = scene.GetMessageList();
    EXPECT_EQ(panel.GetState(), CGLList::Compiled);
    for (std::size_t k = 0; k < 98; ++k)
        EXPECT_EQ(scene.GetLists()[k].GetListName(), panel.GetListName() + 1 + k) << k;

    CGLMotionControl* control = panel.GetMotionControl();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(typeid(*control) == typeid(CGLTexMotion));
    EXPECT_EQ(control->RefCount(), 1);
    const TexParams& params = static_cast<CGLTexMotion*>(control)->GetParams();
    EXPECT_EQ(params.step, 0.1);
    EXPECT_EQ(params.position, 0.0);
    EXPECT_EQ(params.limit, FOUR_PI);

    EXPECT_EQ(scene.GetTexture().GetWidth(), 256);
    EXPECT_EQ(scene.GetTexture().GetHeight(), 128);
    EXPECT_FALSE(scene.IsMessageShown());
}

TEST_F(DemoSceneGLTest, PanelListUploadsTheImageWithItsTextureState)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    CGLList panel(scene.GetMessageList());
    panel.CallList();

    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, 256);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &value);
    EXPECT_EQ(value, 128);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_CLAMP);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_DECAL);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);

    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

TEST_F(DemoSceneGLTest, InitGLStateLightsBothSidesWithColourMaterial)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);

    scene.InitGLState();

    EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_LIGHT0), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_CULL_FACE), GL_FALSE);
    GLint value = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &value);
    EXPECT_EQ(value, GL_FRONT_AND_BACK);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &value);
    EXPECT_EQ(value, GL_AMBIENT_AND_DIFFUSE);
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &value);
    EXPECT_EQ(value, 1);
}

TEST_F(DemoSceneGLTest, BeginFrameClearsAndSelectsTheModelview)
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);

    scene.BeginFrame();

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    const auto rgba = Context().ReadPixels();
    int lit = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        lit += (rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0;
    EXPECT_EQ(lit, 0);
}

TEST_F(DemoSceneGLTest, DestroyingTheSceneReleasesEveryControl)
{
    const std::size_t orbitsBefore = LiveSize<CGLOrbMotion>();
    const std::size_t texBefore = LiveSize<CGLTexMotion>();
    {
        auto other = std::make_unique<CGLDemoScene>();
        other->Create();
        EXPECT_EQ(LiveSize<CGLOrbMotion>(), orbitsBefore + 98);
        EXPECT_EQ(LiveSize<CGLTexMotion>(), texBefore + 1);
    }
    EXPECT_EQ(LiveSize<CGLOrbMotion>(), orbitsBefore);
    EXPECT_EQ(LiveSize<CGLTexMotion>(), texBefore);
}

TEST_F(DemoSceneGLTest, DeletingASceneThatWasNeverCreatedIsSafe)
{
    const std::size_t orbitsBefore = LiveSize<CGLOrbMotion>();
    auto never = std::make_unique<CGLDemoScene>();
    EXPECT_EQ(never->GetMasterMotion(), nullptr);
    EXPECT_EQ(never->GetMessageList().GetMotionControl(), nullptr);
    EXPECT_EQ(never->GetTexture().GetPixels(), nullptr);
    EXPECT_EQ(never->GetState(), CGLDemoScene::Start);
    never.reset();
    EXPECT_EQ(LiveSize<CGLOrbMotion>(), orbitsBefore);
}

using DemoSceneFatalGLTest = DeathGLTest;

TEST_F(DemoSceneFatalGLTest, SecondCreateEndsTheProgramAtThePanelList)
{
    CGLDemoScene scene;
    scene.Create();
    EXPECT_EXIT(scene.Create(), ::testing::ExitedWithCode(1),
                "Assertion failed in File .*common/cgl/GLList.cpp Line [0-9]+\n");
}

} // namespace
