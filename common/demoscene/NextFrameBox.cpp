#include "demoscene/NextFrameBox.h"

#include "cgl/GL.h"
#include "demoscene/GLDemoScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Lists are taken apart in an orthographic box this large on every side,
// seen through a square viewport this wide; a corner close to the box's
// walls may have been clipped, and its list counts as unknown.
constexpr float kBoxHalf = 64.0f;
constexpr int kViewportSide = 2048;
constexpr float kWallMargin = 0.999f;
constexpr GLsizei kFeedbackFloats = 8192;

// The vertices of a GL_3D feedback buffer; false when it holds a token that
// is not geometry or is cut short.
bool Vertices(const std::vector<float>& values, GLint count, std::vector<int>* sizes,
              std::vector<float>* xyz)
{
    GLint at = 0;
    while (at < count) {
        const auto token = static_cast<GLenum>(values[std::size_t(at++)]);
        GLint vertices = 0;
        switch (token) {
        case GL_POLYGON_TOKEN:
            if (at >= count)
                return false;
            vertices = static_cast<GLint>(values[std::size_t(at++)]);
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
        if (vertices < 1 || at + 3 * vertices > count)
            return false;
        sizes->push_back(vertices);
        for (GLint v = 0; v < vertices; ++v, at += 3) {
            const float x = (2.0f * values[std::size_t(at)] / kViewportSide - 1.0f) * kBoxHalf;
            const float y = (2.0f * values[std::size_t(at + 1)] / kViewportSide - 1.0f) * kBoxHalf;
            // glOrtho turns eye z round: near is +kBoxHalf.
            const float z = -(2.0f * values[std::size_t(at + 2)] - 1.0f) * kBoxHalf;
            const float wall = kWallMargin * kBoxHalf;
            if (std::fabs(x) > wall || std::fabs(y) > wall || std::fabs(z) > wall)
                return false;
            xyz->insert(xyz->end(), {x, y, z});
        }
    }
    return true;
}

// a times b, 4 x 4, column by column as GL keeps them.
void Multiply(const float* a, const float* b, float* product)
{
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    }
}

} // namespace

const CNextFrameBox::Corners& CNextFrameBox::CornersOf(const CGLList& list)
{
    const auto found = corners.find(list.GetListName());
    if (found != corners.end())
        return found->second;

    Corners& taken = corners[list.GetListName()];
    feedback.resize(kFeedbackFloats);
    // The list's own commands set colour, normal, texturing and texture
    // state; the frame must find them as the last frame left them.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT |
                 GL_TEXTURE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-kBoxHalf, kBoxHalf, -kBoxHalf, kBoxHalf, -kBoxHalf, kBoxHalf);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, kViewportSide, kViewportSide);
    glFeedbackBuffer(kFeedbackFloats, GL_3D, feedback.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list.GetListName());
    const GLint count = glRenderMode(GL_RENDER);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
    taken.known = count >= 0 && Vertices(feedback, count, &taken.sizes, &taken.xyz);
    return taken;
}

ScreenBox CNextFrameBox::Find(const CGLDemoScene& scene)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int windowHeight = viewport[1] + viewport[3];
    const ScreenBox whole{viewport[0], 0, viewport[0] + viewport[2], viewport[3]};
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);

    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    float xMin = std::numeric_limits<float>::infinity();
    float yMin = xMin;
    float xMax = -xMin;
    float yMax = -xMin;
    bool everything = false;
    auto add = [&](const CGLList& list) {
        // A list without a control is drawn under whatever the one before
        // it loaded, as in the frame itself.
        if (const CGLMotionControl* control = list.GetMotionControl())
            control->LoadNext();
        const Corners& listCorners = CornersOf(list);
        if (!listCorners.known) {
            everything = true;
            return;
        }
        GLfloat modelview[16];
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        Multiply(projection, modelview, m);
        const std::vector<float>& xyz = listCorners.xyz;
        std::size_t first = 0;
        for (const int size : listCorners.sizes) {
            // Clip coordinates, cut at the near plane (z + w >= 0) as GL
            // cuts them: what lies before it is never drawn, and a corner
            // behind the eye has no place on the screen.
            clipped.clear();
            auto corner = [&](std::size_t k, float* c) {
                const float x = xyz[3 * k];
                const float y = xyz[3 * k + 1];
                const float z = xyz[3 * k + 2];
                for (int r = 0; r < 4; ++r)
                    c[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
            };
            const int edges = size > 2 ? size : size - 1;
            for (int k = 0; k < std::max(edges, 1); ++k) {
                float a[4];
                float b[4];
                corner(first + std::size_t(k), a);
                corner(first + std::size_t((k + 1) % size), b);
                const float da = a[2] + a[3];
                const float db = b[2] + b[3];
                if (da >= 0)
                    clipped.insert(clipped.end(), {a[0], a[1], a[3]});
                if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                    const float t = da / (da - db);
                    clipped.insert(clipped.end(),
                                   {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]),
                                    a[3] + t * (b[3] - a[3])});
                }
                if (size == 2 && db >= 0)
                    clipped.insert(clipped.end(), {b[0], b[1], b[3]});
            }
            first += std::size_t(size);
            // Each primitive's own box is cut to the view before it joins the
            // others: corners far off the window would otherwise stretch the
            // box over parts of it that nothing is drawn in.
            float left = std::numeric_limits<float>::infinity();
            float bottom = left;
            float right = -left;
            float top = -left;
            for (std::size_t i = 0; i + 2 < clipped.size(); i += 3) {
                const float w = clipped[i + 2];
                if (w <= 1e-6f) {
                    everything = true;
                    return;
                }
                left = std::min(left, clipped[i] / w);
                right = std::max(right, clipped[i] / w);
                bottom = std::min(bottom, clipped[i + 1] / w);
                top = std::max(top, clipped[i + 1] / w);
            }
            left = std::max(left, -1.0f);
            bottom = std::max(bottom, -1.0f);
            right = std::min(right, 1.0f);
            top = std::min(top, 1.0f);
            if (left > right || bottom > top)
                continue;
            xMin = std::min(xMin, left);
            xMax = std::max(xMax, right);
            yMin = std::min(yMin, bottom);
            yMax = std::max(yMax, top);
        }
    };
    if (scene.IsMessageShown())
        add(scene.GetMessageList());
    for (const CGLList& list : scene.GetLists()) {
        if (!everything)
            add(list);
    }
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));

    if (everything)
        return whole;
    if (xMin > xMax)
        return ScreenBox();
    // Normalised device coordinates to window pixels. A pixel is drawn when
    // its centre is inside: rounding outwards keeps every such pixel.
    auto column = [&](float ndc) { return viewport[0] + (ndc + 1.0f) * 0.5f * viewport[2]; };
    auto row = [&](float ndc) { return viewport[1] + (ndc + 1.0f) * 0.5f * viewport[3]; };
    // Far outside the window the floats would not fit an int.
    const float limit = 1e6f;
    const auto clamp = [limit](float value) { return std::max(-limit, std::min(limit, value)); };
    const ScreenBox box{static_cast<int>(std::floor(clamp(column(xMin)))),
                        windowHeight - static_cast<int>(std::ceil(clamp(row(yMax)))),
                        static_cast<int>(std::ceil(clamp(column(xMax)))),
                        windowHeight - static_cast<int>(std::floor(clamp(row(yMin))))};
    return box.Intersected(whole);
}
