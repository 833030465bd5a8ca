#include "demoscene/NextFrameBox.h"

#include "cgl/GL.h"
#include "demoscene/GLDemoScene.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Big enough for the scene's 99 quads even when clipping gives each of them
// a few more corners; a frame that overflows it is taken as the whole view.
constexpr GLsizei kFeedbackFloats = 16384;

void Replay(const CGLList& list)
{
    if (const CGLMotionControl* control = list.GetMotionControl())
        control->LoadNext();
    glCallList(list.GetListName());
}

// The box round the vertices of a GL_2D feedback buffer; false when the
// buffer holds a token it does not know.
bool Bounds(const GLfloat* values, GLint count, float* xMin, float* yMin, float* xMax, float* yMax)
{
    auto vertex = [&](GLint at) {
        *xMin = std::min(*xMin, values[at]);
        *xMax = std::max(*xMax, values[at]);
        *yMin = std::min(*yMin, values[at + 1]);
        *yMax = std::max(*yMax, values[at + 1]);
    };
    GLint at = 0;
    while (at < count) {
        const auto token = static_cast<GLenum>(values[at++]);
        GLint vertices = 0;
        switch (token) {
        case GL_POLYGON_TOKEN:
            vertices = static_cast<GLint>(values[at++]);
            break;
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            vertices = 1;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            vertices = 2;
            break;
        case GL_PASS_THROUGH_TOKEN:
            ++at;
            continue;
        default:
            return false;
        }
        for (GLint v = 0; v < vertices && at + 1 < count; ++v, at += 2)
            vertex(at);
    }
    return true;
}

} // namespace

ScreenBox NextFrameBox(const CGLDemoScene& scene)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int windowHeight = viewport[1] + viewport[3];
    const ScreenBox whole{viewport[0], windowHeight - viewport[1] - viewport[3],
                          viewport[0] + viewport[2], windowHeight - viewport[1]};

    static std::vector<GLfloat> feedback(kFeedbackFloats);
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The lists set colour, normal and texturing as they go; the frame
    // itself must find them as the last frame left them.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    glFeedbackBuffer(kFeedbackFloats, GL_2D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    if (scene.IsMessageShown())
        Replay(scene.GetMessageList());
    for (const CGLList& list : scene.GetLists())
        Replay(list);
    const GLint count = glRenderMode(GL_RENDER);
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));

    float xMin = std::numeric_limits<float>::infinity();
    float yMin = xMin;
    float xMax = -xMin;
    float yMax = -xMin;
    if (count < 0 || !Bounds(feedback.data(), count, &xMin, &yMin, &xMax, &yMax))
        return whole;
    if (xMin > xMax)
        return ScreenBox();
    // A pixel is drawn when its centre is inside: rounding outwards keeps
    // every such pixel in the box.
    const ScreenBox box{
        static_cast<int>(std::floor(xMin)), windowHeight - static_cast<int>(std::ceil(yMax)),
        static_cast<int>(std::ceil(xMax)), windowHeight - static_cast<int>(std::floor(yMin))};
    return box.Intersected(whole);
}
