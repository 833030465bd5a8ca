// The demo scene as Create builds it: the sphere's pivots and normals, the
// colours, motions and texture state compiled into its lists, its lighting and
// its first clear. Corners and normals are checked against properties of a
// unit sphere cut into 7 rings of 14 and against values worked out by hand, on
// a real headless Mesa context.

#include "Constants.h"
#include "DeathGLTest.h"
#include "GLReadBack.h"
#include "GLTestContext.h"
#include "LitPixels.h"
#include "RegistryProbe.h"
#include "cgl/GL.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/GLOrbMotion.h"
#include "demoscene/GLTexMotion.h"

#include <cmath>
#include <memory>
#include <set>
#include <typeinfo>

namespace {

double Dot(const CGLVector& a, const CGLVector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

class DemoSceneGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        scene.Create();
    }

    // First corner of quad (ring, sector): polar angle ring x pi / 7 from +y,
    // azimuth sector x pi / 7 from +z towards +x.
    const CGLVector& Pivot(int ring, int sector) const
    {
        return scene.GetPivots()[Index(ring, sector)];
    }
    const CGLList& List(int ring, int sector) const
    {
        return scene.GetLists()[Index(ring, sector)];
    }
    // Sector 14 is sector 0 again.
    static std::size_t Index(int ring, int sector)
    {
        return static_cast<std::size_t>(14 * ring + sector % 14);
    }

    CGLDemoScene scene;
};

// cos(i pi / 7), worked out by hand.
constexpr double kRingHeights[7] = {1.0,           0.9009688679,  0.6234898019, 0.2225209340,
                                    -0.2225209340, -0.6234898019, -0.9009688679};

TEST_F(DemoSceneGLTest, PivotsAreTheQuadsFirstCornersOnTheUnitSphere)
{
    ASSERT_EQ(scene.GetLists().size(), 98u);
    ASSERT_EQ(scene.GetPivots().size(), 98u);
    const double angle = std::acos(-1.0) / 7;
    for (int ring = 0; ring < 7; ++ring) {
        for (int sector = 0; sector < 14; ++sector) {
            const CGLVector& p = Pivot(ring, sector);
            EXPECT_NEAR(p.Length(), 1.0, 1e-12) << ring << ", " << sector;
            EXPECT_NEAR(p.y, kRingHeights[ring], 1e-10) << ring << ", " << sector;
            // On the half-plane of its sector's azimuth.
            EXPECT_NEAR(p.x * std::cos(sector * angle) - p.z * std::sin(sector * angle), 0, 1e-12)
                << ring << ", " << sector;
            EXPECT_GE(p.x * std::sin(sector * angle) + p.z * std::cos(sector * angle), 0)
                << ring << ", " << sector;
        }
    }
}

TEST_F(DemoSceneGLTest, TopRingQuadsAreTrianglesWithTheirFirstCornerAtThePole)
{
    for (int sector = 0; sector < 14; ++sector) {
        const CGLVector& p = Pivot(0, sector);
        EXPECT_EQ(p.x, 0.0) << sector;
        EXPECT_EQ(p.y, 1.0) << sector;
        EXPECT_EQ(p.z, 0.0) << sector;
    }
}

// A point, direction or colour of quad (ring, sector), worked out by hand.
struct QuadValue {
    int ring;
    int sector;
    double x, y, z;
};

void ExpectNear(const QuadValue& expected, double x, double y, double z, double tolerance)
{
    EXPECT_NEAR(x, expected.x, tolerance) << expected.ring << ", " << expected.sector;
    EXPECT_NEAR(y, expected.y, tolerance) << expected.ring << ", " << expected.sector;
    EXPECT_NEAR(z, expected.z, tolerance) << expected.ring << ", " << expected.sector;
}

// sin and cos of multiples of pi / 7, multiplied out by hand.
TEST_F(DemoSceneGLTest, PivotsLieWhereTheirRingAndSectorPutThem)
{
    const QuadValue cases[] = {
        {1, 0, 0.0, 0.9009688679, 0.4338837391},
        {2, 5, 0.6112604670, 0.6234898019, -0.4874639561},
        {3, 3, 0.9504844340, 0.2225209340, 0.2169418696},
        {3, 7, 0.0, 0.2225209340, -0.9749279122},
        {6, 13, -0.1882550991, -0.9009688679, 0.3909157412},
    };
    for (const QuadValue& c : cases) {
        const CGLVector& p = Pivot(c.ring, c.sector);
        ExpectNear(c, p.x, p.y, p.z, 1e-9);
    }
}

// A quad's top edge runs to the next sector's first corner and its side down
// to the next ring's (the south pole below the last ring): its normal is at
// right angles to both and points away from the centre. Ring 0's top edge has
// no length (every corner there is the pole), so the bottom edge, which every
// ring but the last has, is checked too.
TEST_F(DemoSceneGLTest, EveryNormalIsUnitOutwardAndAtRightAnglesToTheQuad)
{
    const CGLVector southPole(0, -1, 0);
    for (int ring = 0; ring < 7; ++ring) {
        for (int sector = 0; sector < 14; ++sector) {
            const CGLVector& n = List(ring, sector).GetNormal();
            const CGLVector& corner = Pivot(ring, sector);
            const CGLVector& along = Pivot(ring, sector + 1);
            const CGLVector& down = ring < 6 ? Pivot(ring + 1, sector) : southPole;
            EXPECT_NEAR(n.Length(), 1.0, 1e-12) << ring << ", " << sector;
            EXPECT_NEAR(Dot(n, along - corner), 0, 1e-12) << ring << ", " << sector;
            EXPECT_NEAR(Dot(n, down - corner), 0, 1e-12) << ring << ", " << sector;
            if (ring < 6) {
                const CGLVector bottom = Pivot(ring + 1, sector + 1) - Pivot(ring + 1, sector);
                EXPECT_NEAR(Dot(n, bottom), 0, 1e-12) << ring << ", " << sector;
            }
            EXPECT_GT(Dot(n, corner) + Dot(n, down), 0.5) << ring << ", " << sector;
        }
    }
}

// The normal of quad (i, j) lies in the plane of azimuth (j + 1/2) pi / 7,
// tilted as the chord from its top edge to its bottom edge: worked out by
// hand for a few, among them the equator's (ring 3 straddles it) and the
// point mirror of quad (0, 0).
TEST_F(DemoSceneGLTest, NormalsOfSomeQuadsWorkedOutByHand)
{
    const QuadValue cases[] = {
        {0, 0, 0.0507235721, 0.9736729178, 0.2222344897},
        {1, 10, -0.6331450943, 0.7740331321, 0.0},
        {3, 0, 0.2225209340, 0.0, 0.9749279122},
        {6, 7, -0.0507235721, -0.9736729178, -0.2222344897},
    };
    for (const QuadValue& c : cases) {
        const CGLVector& n = List(c.ring, c.sector).GetNormal();
        ExpectNear(c, n.x, n.y, n.z, 1e-9);
    }
}

// The colour compiled into a list becomes the current colour when it runs.
// Colour number 7 x ring + sector of 98: its base-5 digits, lowest first,
// give red, green and blue as (digit + 1) / 5. Sector 7 of ring 0 and sector 0
// of ring 1 share number 7; ring 6 sector 13 is number 55.
TEST_F(DemoSceneGLTest, EachListSetsTheColourOfItsNumber)
{
    const QuadValue cases[] = {
        {0, 0, 0.2, 0.2, 0.2}, {0, 1, 0.4, 0.2, 0.2},  {0, 7, 0.6, 0.4, 0.2},
        {1, 0, 0.6, 0.4, 0.2}, {6, 13, 0.2, 0.4, 0.6},
    };
    for (const QuadValue& c : cases) {
        glColor3d(0, 0, 0);
        CGLList copy(List(c.ring, c.sector));
        copy.CallList();
        const auto colour = ReadCurrentColour();
        ExpectNear(c, colour[0], colour[1], colour[2], 1e-6);
    }
}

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
    EXPECT_EQ(LitPixels(Context().ReadPixels()), 0);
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
