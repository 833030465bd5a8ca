/*
 * Builds the scene's geometry and sets up GL for it. Create records the message panel and the
 * sphere's quads as lists, giving each quad its own orbit motion and a pivot at the same index.
 * The master orbit starts from the same parameters, which keeps it in step with them. Create must
 * run before Animate, because masterMotion is null until then.
 */
#include "demoscene/GLDemoScene.h"

#include "Constants.h"
#include "cgl/GL.h"
#include "demoscene/GLTexMotion.h"
#include "demoscene/MessageImage.h"
#include "demoscene/StartAngles.h"

#include <cmath>

namespace {
constexpr int kRings = 7;
// Twice kRings, because Create uses PI / kRings as the step in both directions: 14 steps of PI / 7
// close the full circle.
constexpr int kSectors = 14;
constexpr double kRadius = 1.0;
} // namespace

CGLDemoScene::~CGLDemoScene()
{
    // Never registered, so deleted directly rather than through Release.
    delete masterMotion;
}

void CGLDemoScene::Create()
{
    texture.LoadBMP(kMessageImage, kMessageImageSize);
    messageList.SetMotionControl(new CGLTexMotion(TexParams(0.1, 0.0, FOUR_PI)));

    messageList.BeginList();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded; GL's default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    texture.Upload();
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glNormal3d(0, 0, 1);
    glTexCoord2d(0, 0);
    glVertex3d(-1, 0, 0);
    glTexCoord2d(1, 0);
    glVertex3d(1, 0, 0);
    glTexCoord2d(1, 1);
    glVertex3d(1, 1, 0);
    glTexCoord2d(0, 1);
    glVertex3d(-1, 1, 0);
    glEnd();
    messageList.AddCorners(CGLVector(-1, 0, 0), CGLVector(1, 0, 0), CGLVector(1, 1, 0),
                           CGLVector(-1, 1, 0));
    glDisable(GL_TEXTURE_2D);
    messageList.EndList();

    const OrbParams orbParams(-1, ORBIT_START_ANGLES);
    masterMotion = new CGLOrbMotion(orbParams);

    // The angles are running sums of delta, not products i * delta: the
    // corners depend on that rounding.
    const double delta = PI / kRings;
    double theta = 0;
    double thetaPrev = 0;
    double r = 0;
    double rPrev = 0;
    for (int i = 0; i < kRings; ++i) {
        theta += delta;
        r = std::sin(theta) * kRadius;
        const double y0 = std::cos(thetaPrev) * kRadius;
        const double y1 = std::cos(thetaPrev + delta) * kRadius;
        double phi = 0;
        for (int j = 0; j < kSectors; ++j) {
            // cos(psi) equals sin(phi + delta) and sin(psi) equals cos(phi + delta), so p2 and p3
            // lie on the sector's far edge. In the first ring rPrev is 0, so p0 and p3 meet at the
            // pole.
            const double psi = PI / 2 - phi - delta;
            const CGLVector p0(std::sin(phi) * rPrev, y0, std::cos(phi) * rPrev);
            const CGLVector p1(std::sin(phi) * r, y1, std::cos(phi) * r);
            const CGLVector p2(std::cos(psi) * r, y1, std::sin(psi) * r);
            const CGLVector p3(std::cos(psi) * rPrev, y0, std::sin(psi) * rPrev);

            CGLList orbList(new CGLOrbMotion(orbParams));
            orbList.BeginList();
            // 7 x ring, not 14 x ring: sector j >= 7 shares the colour of
            // sector j - 7 on the next ring.
            glColor3dv(IndexColour(static_cast<std::uint32_t>(7 * i + j), 98));
            orbList.AddQuad(p0, p1, p2, p3);
            orbList.EndList();
            lists.push_back(orbList);
            pivots.push_back(p0);
            phi += delta;
        }
        thetaPrev = theta;
        rPrev = r;
    }
}

void CGLDemoScene::InitGLState()
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    // Chosen before tracking is enabled, since enabling copies the current colour into the chosen
    // material properties at once.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // Tumbling quads show their backs, so culling is off and two-sided lighting uses the reversed
    // normal there.
    glDisable(GL_CULL_FACE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
}

void CGLDemoScene::BeginFrame()
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    if (showMessage)
        messageList.Draw();
}

const double* IndexColour(std::uint32_t index, std::uint32_t count)
{
    static double colour[3];
    // For 98 the cube root is about 4.61, so k is 5, enough for 125 colours. Index 55 has the
    // base-5 digits 0, 1, 2, lowest first, which give 0.2, 0.4, 0.6.
    const auto k =
        static_cast<std::uint32_t>(std::pow(static_cast<double>(count), 0.3333333333333333) + 1.0);
    for (double& channel : colour) {
        channel = static_cast<double>(index % k + 1) / k;
        index /= k;
    }
    return colour;
}
