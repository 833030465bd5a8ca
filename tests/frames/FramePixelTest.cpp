// Frames rendered offscreen as the frame writer renders them, judged pixel by
// pixel against where the scene's geometry puts the sphere and the panel,
// worked out without OpenGL. A failed test keeps the frames it rendered as PNG
// files for a look.

#include "FrameImage.h"
#include "FrameRenderer.h"
#include "FramesContext.h"
#include "PngFile.h"
#include "SceneGeometry.h"
#include "TempDir.h"
#include "demoscene/MessageImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <string>

namespace {

// Orbit angles after the first step: the start angles (30, 70) plus speed -1.
constexpr double kFirstFrameOrbitY = 69;
// The panel's position after its first step of 0.1.
constexpr double kFirstPanelPosition = 0.1;
// llvmpipe's filtering and rounding differ a little from exact arithmetic
// (by one step here), and may differ more on other processors.
constexpr int kChannelTolerance = 16;
// One and a half texels of the 256 x 128 image, in texture coordinates.
constexpr double kEdgeS = 1.5 / 256;
constexpr double kEdgeT = 1.5 / 128;

// The panel image at texture coordinates (s, t), filtered as GL_LINEAR does.
Rgb TexelAt(double s, double t)
{
    constexpr int kImageWidth = 256;
    constexpr int kImageHeight = 128;
    constexpr int kPixelOffset = 54;
    const double x = s * kImageWidth - 0.5;
    const double y = t * kImageHeight - 0.5;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0;
    const double fy = y - y0;
    double sum[3] = {0, 0, 0};
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const int cx = std::min(std::max(x0 + dx, 0), kImageWidth - 1);
            const int cy = std::min(std::max(y0 + dy, 0), kImageHeight - 1);
            const double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            // Bottom-up rows of blue, green, red.
            const unsigned char* bgr = kMessageImage + kPixelOffset + (cy * kImageWidth + cx) * 3;
            for (int c = 0; c < 3; ++c)
                sum[c] += weight * bgr[2 - c];
        }
    }
    return {static_cast<int>(std::lround(sum[0])), static_cast<int>(std::lround(sum[1])),
            static_cast<int>(std::lround(sum[2]))};
}

bool Near(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) <= kChannelTolerance && std::abs(a.g - b.g) <= kChannelTolerance &&
           std::abs(a.b - b.b) <= kChannelTolerance;
}

struct Match {
    int pixels = 0;
    int matching = 0;

    double Ratio() const { return pixels == 0 ? 0.0 : matching / static_cast<double>(pixels); }
};

class FramePixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        context = FramesContext::Get(&error);
        ASSERT_NE(context, nullptr) << "no headless OpenGL context: " << error
                                    << " (install libegl-mesa0 and libgl1-mesa-dri)";
    }

    void TearDown() override
    {
        if (!HasFailure())
            return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string stem = std::string("zenthar-") + test->test_suite_name() + "." + test->name();
        std::replace(stem.begin(), stem.end(), '/', '_');
        TempDir kept(stem);
        kept.Keep();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::string path = kept.File("frame-" + std::to_string(i + 1) + ".png");
            std::string error;
            if (WritePng(path, frames[i].width, frames[i].height, frames[i].rgba, &error))
                std::cout << "rendered frame written to " << path << '\n';
            else
                std::cout << "cannot keep the rendered frame: " << error << '\n';
        }
    }

    // Frame count of a fresh scene, with the panel shown from frame
    // messageFrom on (0: never).
    const FrameImage& Render(int count, int messageFrom)
    {
        FrameRenderer renderer(*context);
        while (renderer.FrameNumber() < count)
            renderer.RenderNext(messageFrom);
        frames.push_back({renderer.Width(), renderer.Height(), renderer.Pixels()});
        return frames.back();
    }

    // Pixels of frame inside the panel, more than a texel from its edges
    // (GL_CLAMP blends the black border in there), and among those the ones
    // that show the texel the panel puts there.
    Match PanelTexels(const FrameImage& frame, const PanelPose& panel,
                      const std::function<bool(int, int)>& where) const
    {
        Match match;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                double s = 0;
                double t = 0;
                if (!panel.TexCoordAlong(view.RayThroughPixel(x, y), &s, &t) || s < kEdgeS ||
                    s > 1 - kEdgeS || t < kEdgeT || t > 1 - kEdgeT || !where(x, y))
                    continue;
                ++match.pixels;
                if (Near(frame.At(x, y), TexelAt(s, t)))
                    ++match.matching;
            }
        }
        return match;
    }

    OffscreenContext* context = nullptr;
    const ViewGeometry view{FramesContext::kWidth, FramesContext::kHeight};
    const Vec3 sphereCentre = OrbitCentre(kFirstFrameOrbitY);
    const ViewGeometry::Ellipse sphere = view.ImageOfUnitSphere(sphereCentre);
    // A deque, so that frames already handed out stay where they are.
    std::deque<FrameImage> frames;
};

TEST_F(FramePixelTest, FirstFrameShowsTheLitSphereWhereItsOrbitPutsIt)
{
    const FrameImage& frame = Render(1, 0);

    int darkInside = 0;
    int litOutside = 0;
    int lit = 0;
    double sumX = 0;
    double sumY = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Rgb pixel = frame.At(x, y);
            const double reach = sphere.Reach(x, y);
            // The visible half faces the light, which shines from the eye.
            if (reach < 0.6 && pixel.Max() < 40)
                ++darkInside;
            if (reach > 1.05 && !pixel.IsBlack())
                ++litOutside;
            if (!pixel.IsBlack()) {
                ++lit;
                sumX += x + 0.5;
                sumY += y + 0.5;
            }
        }
    }
    EXPECT_EQ(darkInside, 0);
    EXPECT_EQ(litOutside, 0);
    ASSERT_GT(lit, 0);
    // Where the orbit puts it: well left of the middle, not in it.
    EXPECT_NEAR(sumX / lit, sphere.centre.x, 2.0);
    EXPECT_NEAR(sumY / lit, sphere.centre.y, 2.0);
    // The quads lie inside the true sphere, so a little less is covered.
    EXPECT_NEAR(lit, 0.95 * sphere.Area(), 0.05 * sphere.Area());
}

TEST_F(FramePixelTest, PanelShowsItsImageInFrontOfTheSphere)
{
    const FrameImage& frame = Render(1, 1);
    const PanelPose panel(kFirstPanelPosition);

    const Match whole = PanelTexels(frame, panel, [](int, int) { return true; });
    EXPECT_GT(whole.pixels, 30000);
    EXPECT_GE(whole.Ratio(), 0.98) << whole.matching << " of " << whole.pixels;

    // The panel is nearer than the sphere, so where both project the panel
    // shows, although the sphere is drawn after it.
    const Match overSphere =
        PanelTexels(frame, panel, [this](int x, int y) { return sphere.Reach(x, y) < 0.95; });
    ASSERT_GT(overSphere.pixels, 50) << "the panel no longer covers part of the sphere";
    EXPECT_GE(overSphere.Ratio(), 0.95) << overSphere.matching << " of " << overSphere.pixels;
}

TEST_F(FramePixelTest, PanelAppearsInTheFrameItIsSwitchedOnFor)
{
    const PanelPose panel(kFirstPanelPosition);
    const auto awayFromSphere = [this](int x, int y) { return sphere.Reach(x, y) > 1.05; };

    const FrameImage& before = Render(1, 2);
    int litPanelPixels = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            double s = 0;
            double t = 0;
            if (panel.TexCoordAlong(view.RayThroughPixel(x, y), &s, &t) && s >= 0 && s <= 1 &&
                t >= 0 && t <= 1 && awayFromSphere(x, y) && !before.At(x, y).IsBlack())
                ++litPanelPixels;
        }
    EXPECT_EQ(litPanelPixels, 0);

    // The panel moves only in frames that draw it, so switched on for frame 2
    // it stands where it stands in frame 1 when switched on from the start.
    const FrameImage& from = Render(2, 2);
    const Match shown = PanelTexels(from, panel, awayFromSphere);
    EXPECT_GT(shown.pixels, 30000);
    EXPECT_GE(shown.Ratio(), 0.98) << shown.matching << " of " << shown.pixels;
}

} // namespace
