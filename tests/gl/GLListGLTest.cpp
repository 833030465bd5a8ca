// Display lists: the normal AddQuad works out, list names and states, copies
// that share one OpenGL list, and what a list draws. They run on a real
// headless Mesa context and read what was drawn back from the framebuffer.

#include "cgl/GL.h"
#include "FlatDrawing.h"
#include "GLReadBack.h"
#include "GLTestContext.h"
#include "LitPixels.h"
#include "Matrix4.h"
#include "NamedCase.h"
#include "SceneMatrices.h"
#include "cgl/GLList.h"
#include "demoscene/GLOrbMotion.h"

#include <cmath>
#include <memory>

namespace {

using GLListGLTest = GLTest;

struct NormalCase : NamedCase {
    CGLVector p0, p1, p2, p3;
    CGLVector normal;
};

class GLListNormalGLTest : public GLTest, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(GLListNormalGLTest, AddQuadStoresTheUnitNormal)
{
    const NormalCase& c = GetParam();
    CGLList list;
    list.BeginList();
    list.AddQuad(c.p0, c.p1, c.p2, c.p3);
    list.EndList();

    const CGLVector& n = list.GetNormal();
    EXPECT_NEAR(n.x, c.normal.x, 1e-12);
    EXPECT_NEAR(n.y, c.normal.y, 1e-12);
    EXPECT_NEAR(n.z, c.normal.z, 1e-12);
}

// The two triangles (P0, P1, P2) and (P2, P3, P0) each give a normal; the
// longer one wins and a tie keeps the first. The non-planar quads below have
// triangles that face different ways, so the choice shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, GLListNormalGLTest,
    ::testing::Values(
        NormalCase{"CounterClockwiseSquare", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}},
        NormalCase{"ClockwiseSquare", {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, -1}},
        NormalCase{"LongSideScaled", {0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, {0, 0, 1}},
        // P1 = P2 leaves the first triangle empty.
        NormalCase{"FirstTriangleEmpty", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // P3 = P0 leaves the second triangle empty, as on the sphere's top ring.
        NormalCase{"SecondTriangleEmpty", {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {0, 1, 0}},
        NormalCase{
            "EqualAreasKeepTheFirst", {0, 0, 0}, {1, -1, 0}, {2, 0, 0}, {1, 0, 1}, {0, 0, 1}},
        NormalCase{"FirstLarger", {0, 0, 0}, {1, -1, 0}, {2, 0, 0}, {1, 0, 0.5}, {0, 0, 1}},
        NormalCase{"SecondLarger", {0, 0, 0}, {1, -1, 0}, {2, 0, 0}, {1, 0, 1.5}, {0, -1, 0}}),
    CaseName());

TEST_F(GLListGLTest, AllCornersEqualGiveANaNNormal)
{
    CGLList list;
    list.BeginList();
    const CGLVector p(1, 2, 3);
    list.AddQuad(p, p, p, p);
    list.EndList();
    EXPECT_TRUE(std::isnan(list.GetNormal().x));
    EXPECT_TRUE(std::isnan(list.GetNormal().y));
    EXPECT_TRUE(std::isnan(list.GetNormal().z));
}

TEST_F(GLListGLTest, NewListIsEmptyWithoutNameOrNormal)
{
    CGLList list;
    EXPECT_EQ(list.GetState(), CGLList::Empty);
    EXPECT_EQ(list.GetListName(), 0u);
    EXPECT_EQ(list.GetMotionControl(), nullptr);
    EXPECT_EQ(list.GetNormal().x, 0);
    EXPECT_EQ(list.GetNormal().y, 0);
    EXPECT_EQ(list.GetNormal().z, 0);
}

TEST_F(GLListGLTest, StatesFollowBeginAndEnd)
{
    CGLList list;
    list.BeginList();
    EXPECT_EQ(list.GetState(), CGLList::Compiling);
    EXPECT_NE(list.GetListName(), 0u);
    list.EndList();
    EXPECT_EQ(list.GetState(), CGLList::Compiled);
    EXPECT_EQ(glIsList(list.GetListName()), GL_TRUE);
}

TEST_F(GLListGLTest, NamesAreConsecutiveAcrossListsAndSharedByCopies)
{
    CGLList first;
    first.BeginList();
    first.EndList();
    const CGLList copy(first);
    CGLList assigned;
    assigned = first;
    CGLList second;
    second.BeginList();
    second.EndList();
    CGLList third;
    third.BeginList();
    third.EndList();

    EXPECT_EQ(copy.GetListName(), first.GetListName());
    EXPECT_EQ(copy.GetState(), CGLList::Compiled);
    EXPECT_EQ(assigned.GetListName(), first.GetListName());
    // Copies take no name of their own.
    EXPECT_EQ(second.GetListName(), first.GetListName() + 1);
    EXPECT_EQ(third.GetListName(), second.GetListName() + 1);
}

TEST_F(GLListGLTest, CopyOfAnEmptyListIsEmpty)
{
    const CGLList empty;
    const CGLList copy(empty);
    EXPECT_EQ(copy.GetState(), CGLList::Empty);
    EXPECT_EQ(copy.GetListName(), 0u);
}

// A red square over the middle of the view.
void CompileSquare(CGLList& list, double left, double right)
{
    list.BeginList();
    glColor3d(1, 0, 0);
    list.AddQuad({left, -0.5, 0}, {right, -0.5, 0}, {right, 0.5, 0}, {left, 0.5, 0});
    list.EndList();
}

const std::uint8_t* PixelAt(const std::vector<std::uint8_t>& rgba, int x, int y)
{
    return rgba.data() + 4 * (y * GLTest::kWidth + x);
}

TEST_F(GLListGLTest, CompiledListDrawsItsQuadWhenCalled)
{
    CGLList list;
    CompileSquare(list, -0.5, 0.5);
    PrepareFlatDrawing(kWidth, kHeight);
    // Compiling records without drawing.
    EXPECT_EQ(LitPixels(Context().ReadPixels()), 0);

    list.Draw();

    const auto rgba = Context().ReadPixels();
    const std::uint8_t* centre = PixelAt(rgba, kWidth / 2, kHeight / 2);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], 0);
    EXPECT_EQ(LitPixels(rgba), (kWidth / 2) * (kHeight / 2));
    EXPECT_EQ(PixelAt(rgba, 2, 2)[0], 0);
}

TEST_F(GLListGLTest, CopyDrawsTheSameGLListAfterTheOriginalIsGone)
{
    auto original = std::make_unique<CGLList>();
    CompileSquare(*original, -0.5, 0.5);
    CGLList copy(*original);
    original.reset();
    PrepareFlatDrawing(kWidth, kHeight);

    copy.CallList();

    EXPECT_EQ(LitPixels(Context().ReadPixels()), (kWidth / 2) * (kHeight / 2));
}

TEST_F(GLListGLTest, TwoQuadsAreRecordedAndTheLastNormalKept)
{
    CGLList list;
    list.BeginList();
    glColor3d(0, 1, 0);
    list.AddQuad({-1, -1, 0}, {-0.5, -1, 0}, {-0.5, 1, 0}, {-1, 1, 0});
    list.AddQuad({0.5, 1, 0}, {1, 1, 0}, {1, -1, 0}, {0.5, -1, 0});
    list.EndList();
    EXPECT_NEAR(list.GetNormal().z, -1, 1e-12);

    PrepareFlatDrawing(kWidth, kHeight);
    list.CallList();
    const auto rgba = Context().ReadPixels();
    EXPECT_EQ(PixelAt(rgba, 4, kHeight / 2)[1], 255);
    EXPECT_EQ(PixelAt(rgba, kWidth - 4, kHeight / 2)[1], 255);
    EXPECT_EQ(PixelAt(rgba, kWidth / 2, kHeight / 2)[1], 0);
}

TEST_F(GLListGLTest, QuadCarriesItsNormalButNoColour)
{
    CGLList list;
    list.BeginList();
    list.AddQuad({0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0});
    list.EndList();
    glColor3d(0.25, 0.5, 0.75);
    glNormal3d(1, 0, 0);

    list.CallList();

    GLdouble normal[3] = {};
    glGetDoublev(GL_CURRENT_NORMAL, normal);
    EXPECT_NEAR(normal[0], 0, 1e-6);
    EXPECT_NEAR(normal[1], 0, 1e-6);
    EXPECT_NEAR(normal[2], -1, 1e-6);
    const auto colour = ReadCurrentColour();
    EXPECT_NEAR(colour[0], 0.25, 1e-6);
    EXPECT_NEAR(colour[1], 0.5, 1e-6);
    EXPECT_NEAR(colour[2], 0.75, 1e-6);
}

TEST_F(GLListGLTest, DrawAppliesTheMotionControlBeforeCallingTheList)
{
    // The orbit puts the square far out of the view of identity matrices;
    // Draw must leave the orbit matrix in place for the list.
    CGLList list(new CGLOrbMotion(OrbParams(-1, {30, 70})));
    CompileSquare(list, -0.5, 0.5);
    PrepareFlatDrawing(kWidth, kHeight);

    list.Draw();

    EXPECT_TRUE(MatrixNear(ReadModelview().data(), OrbitMatrix(29, 69)));
    EXPECT_EQ(LitPixels(Context().ReadPixels()), 0);
}

TEST_F(GLListGLTest, EndListOnAnEmptyListCompilesNameZeroThatDrawsNothing)
{
    while (glGetError() != GL_NO_ERROR) {
    }
    CGLList list;
    list.EndList();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    EXPECT_EQ(list.GetState(), CGLList::Compiled);
    EXPECT_EQ(list.GetListName(), 0u);

    PrepareFlatDrawing(kWidth, kHeight);
    list.Draw();
    EXPECT_EQ(LitPixels(Context().ReadPixels()), 0);
    while (glGetError() != GL_NO_ERROR) {
    }
}

} // namespace
