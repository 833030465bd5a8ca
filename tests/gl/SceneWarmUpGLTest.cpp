// The start-up warm-up on a real headless Mesa context. It runs on the
// view's own context just before the scene is built on it, so anything it
// left behind (an attribute, a matrix, a list name, an error) would change
// what the scene draws; and if it drew nothing, the driver would have
// compiled nothing for the first frame.

#include "GLReadBack.h"
#include "GLTestContext.h"
#include "LitPixels.h"
#include "cgl/GL.h"
#include "demoscene/SceneWarmUp.h"

#include <array>
#include <vector>

namespace {

using SceneWarmUpGLTest = GLTest;

struct StateSnapshot {
    std::vector<GLboolean> enabled;
    GLint matrixMode = 0;
    GLint twoSided = 0;
    std::array<double, 16> modelview{};
    std::array<GLdouble, 16> projection{};
    std::array<GLdouble, 4> clearColour{};
    std::array<double, 4> colour{};
    std::array<GLdouble, 3> normal{};

    bool operator==(const StateSnapshot& other) const
    {
        return enabled == other.enabled && matrixMode == other.matrixMode &&
               twoSided == other.twoSided && modelview == other.modelview &&
               projection == other.projection && clearColour == other.clearColour &&
               colour == other.colour && normal == other.normal;
    }
};

constexpr GLenum kCapabilities[] = {GL_LIGHTING,       GL_LIGHT0,    GL_DEPTH_TEST,
                                    GL_COLOR_MATERIAL, GL_CULL_FACE, GL_TEXTURE_2D};

StateSnapshot Snapshot()
{
    StateSnapshot state;
    for (GLenum capability : kCapabilities)
        state.enabled.push_back(glIsEnabled(capability));
    glGetIntegerv(GL_MATRIX_MODE, &state.matrixMode);
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &state.twoSided);
    state.modelview = ReadModelview();
    glGetDoublev(GL_PROJECTION_MATRIX, state.projection.data());
    glGetDoublev(GL_COLOR_CLEAR_VALUE, state.clearColour.data());
    state.colour = ReadCurrentColour();
    glGetDoublev(GL_CURRENT_NORMAL, state.normal.data());
    return state;
}

// Everything the warm-up sets up is given another value first, so that
// resetting it to the default would show as well as keeping its own.
TEST_F(SceneWarmUpGLTest, LeavesTheContextAsItFoundIt)
{
    // The suite's other test wants the context as it was.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glTranslated(0.25, 0.5, -1);
    glMatrixMode(GL_TEXTURE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glColor3d(0.1, 0.2, 0.3);
    glNormal3d(0, 1, 0);
    const StateSnapshot before = Snapshot();

    WarmUpSceneDrawing();

    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(Snapshot() == before);
    // Names are handed out upwards: the warm-up's own lies below the next.
    const GLuint nextName = glGenLists(1);
    glDeleteLists(nextName, 1);
    ASSERT_GT(nextName, 1u) << "the warm-up made a list";
    for (GLuint name = 1; name < nextName; ++name)
        EXPECT_EQ(glIsList(name), GL_FALSE) << "list " << name << " left behind";

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// A quad that fell outside the view or was culled would leave the driver
// nothing to compile for; this one covers the middle quarter of the
// framebuffer, and nothing else.
TEST_F(SceneWarmUpGLTest, DrawsAQuadOverTheMiddleQuarterOfTheFramebuffer)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    WarmUpSceneDrawing();

    EXPECT_EQ(LitPixels(Context().ReadPixels()), (kWidth / 2) * (kHeight / 2));
}

} // namespace
