#include "demoscene/NextFrameRegion.h"

#include "cgl/GL.h"
#include "demoscene/GLDemoScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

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

ScreenRegion CNextFrameRegion::Find(const CGLDemoScene& scene)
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

    // Normalised device coordinates to window pixels. A pixel is drawn when
    // its centre is inside: rounding outwards keeps every such pixel.
    auto column = [&](float ndc) { return viewport[0] + (ndc + 1.0f) * 0.5f * viewport[2]; };
    auto row = [&](float ndc) { return viewport[1] + (ndc + 1.0f) * 0.5f * viewport[3]; };
    ScreenRegion region;
    bool everything = false;
    auto add = [&](const CGLList& list) {
        // A list without a control is drawn under whatever the one before
        // it loaded, as in the frame itself.
        if (const CGLMotionControl* control = list.GetMotionControl())
            control->LoadNext();
        const std::vector<CGLVector>& corners = list.GetCorners();
        // A list that recorded no corners may draw anywhere.
        if (corners.empty()) {
            everything = true;
            return;
        }
        GLfloat modelview[16];
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        Multiply(projection, modelview, m);
        constexpr std::size_t size = 4;
        for (std::size_t first = 0; first + size <= corners.size(); first += size) {
            // Clip coordinates, cut at the near plane (z + w >= 0) as GL
            // cuts them: what lies before it is never drawn, and a corner
            // behind the eye has no place on the screen.
            clipped.clear();
            float clip[size][4];
            for (std::size_t k = 0; k < size; ++k) {
                const auto x = static_cast<float>(corners[first + k].x);
                const auto y = static_cast<float>(corners[first + k].y);
                const auto z = static_cast<float>(corners[first + k].z);
                for (int r = 0; r < 4; ++r)
                    clip[k][r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
            }
            for (std::size_t k = 0; k < size; ++k) {
                const float* a = clip[k];
                const float* b = clip[(k + 1) % size];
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
            }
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
            const ScreenBox box{static_cast<int>(std::floor(column(left))),
                                windowHeight - static_cast<int>(std::ceil(row(top))),
                                static_cast<int>(std::ceil(column(right))),
                                windowHeight - static_cast<int>(std::floor(row(bottom)))};
            region.Add(box.Intersected(whole));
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

    return everything ? ScreenRegion(whole) : region;
}
