// The frame-rate text's text drawn over a frame on a real headless Mesa context,
// over backgrounds of every kind: each pixel of its box must be the text's
// picture blended over the background, placed in the window's bottom left
// corner, every pixel outside the box untouched, the white glyphs showing on
// dark ground and the dark outline on light, and the GL state the scene set
// up the same afterwards.

#include "GLTestContext.h"
#include "NamedCase.h"
#include "cgl/GL.h"
#include "ratetext/FrameRateMeter.h"
#include "ratetext/TextRaster.h"
#include "ratetext/TextSprite.h"

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A buffer pixel is at most this far off the blend worked out here.
constexpr int kBlendTolerance = 2;

// Channels run from 0 to 255, the scale in which the pixels are read back.
struct BackgroundCase : NamedCase {
    std::array<int, 3> colour;
};

// What the scene leaves set between frames, and some it might: the frame-rate text
// must hand all of it back.
std::map<std::string, std::vector<double>> SceneState()
{
    // glGetDoublev writes as many values as the state has, up to 16 for a matrix, so the buffer
    // has room for the largest and is cut to the count afterwards.
    const auto numbers = [](GLenum name, int count) {
        std::vector<double> values(16);
        glGetDoublev(name, values.data());
        values.resize(count);
        return values;
    };
    // Keyed by label, so that a failed comparison prints the name of the state that changed.
    std::map<std::string, std::vector<double>> state;
    for (const auto& [label, name] :
         std::map<std::string, GLenum>{{"lighting", GL_LIGHTING},
                                       {"depth test", GL_DEPTH_TEST},
                                       {"colour material", GL_COLOR_MATERIAL},
                                       {"texture 2D", GL_TEXTURE_2D},
                                       {"blend", GL_BLEND},
                                       {"cull face", GL_CULL_FACE},
                                       {"scissor", GL_SCISSOR_TEST}})
        state[label] = {static_cast<double>(glIsEnabled(name))};
    state["matrix mode"] = numbers(GL_MATRIX_MODE, 1);
    state["projection"] = numbers(GL_PROJECTION_MATRIX, 16);
    state["modelview"] = numbers(GL_MODELVIEW_MATRIX, 16);
    state["viewport"] = numbers(GL_VIEWPORT, 4);
    state["colour"] = numbers(GL_CURRENT_COLOR, 4);
    state["texture coordinates"] = numbers(GL_CURRENT_TEXTURE_COORDS, 4);
    state["bound texture"] = numbers(GL_TEXTURE_BINDING_2D, 1);
    state["blend function"] = {numbers(GL_BLEND_SRC, 1)[0], numbers(GL_BLEND_DST, 1)[0]};
    state["unpack alignment"] = numbers(GL_UNPACK_ALIGNMENT, 1);
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    state["texture environment"] = {static_cast<double>(envMode)};
    // While colour material is on, the diffuse colour follows glColor, so a drawing colour that
    // leaked into the material shows here even if the current colour was put back.
    GLfloat diffuse[4] = {};
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    state["material"] = {diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
    return state;
}

// As the demo scene leaves the context after a frame.
void SetUpSceneState()
{
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    // Chosen before tracking is switched on, because enabling it copies the current colour into
    // the chosen material parameters at once.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // With tracking on, this also sets the material: SceneState reads a diffuse of 0.2, 0.4, 0.6
    // and alpha 1.
    glColor3d(0.2, 0.4, 0.6);
    // Not the default mode, so a sprite that reset it to GL_MODULATE instead of handing it back
    // would be noticed.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Neither matrix is left as the identity, so text drawn through the scene's own matrices would
    // miss its place in the corner.
    gluPerspective(60, 1, 1, 15);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.5, 0, -3);
}

// Undoes SetUpSceneState for the tests that follow in the same context. The modelview matrix is
// selected last because that is OpenGL's default mode.
void RestoreDefaults()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4d(1, 1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

class TextSpriteGLTest : public GLTest, public ::testing::WithParamInterface<BackgroundCase> {
protected:
    // Static functions are not virtual: this one hides the base's, which must therefore be called
    // by name here and in TearDownTestSuite.
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        raster = CTextRaster::OpenMonospace(kFrameRateCharacters, 12, &error);
    }
    static void TearDownTestSuite()
    {
        raster.reset();
        GLTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_NE(raster, nullptr) << error;
    }
    // GoogleTest runs this even when an assertion ended the body early, so a failed case does not
    // pass its lighting or matrices on to the next.
    void TearDown() override { RestoreDefaults(); }

    static inline std::unique_ptr<CTextRaster> raster;
    static inline std::string error;
};

TEST_P(TextSpriteGLTest, BlendsTheTextInTheBottomLeftCornerAndLeavesTheRestAlone)
{
    const std::array<int, 3>& ground = GetParam().colour;
    const ScreenBox window{0, 0, kWidth, kHeight};
    const TextImage image = raster->Draw("FPS\n4.2%");
    // Text too wide for the framebuffer would be cut off, and the pixel loop would never look at
    // the missing part.
    ASSERT_LE(image.width + 2 * CTextSprite::kMargin, kWidth);
    CTextSprite sprite;
    sprite.Show(image);

    glClearColor(ground[0] / 255.0f, ground[1] / 255.0f, ground[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetUpSceneState();
    // Taken right before Draw and compared right after it, ahead of ReadPixels, so that only the
    // sprite's own changes can show.
    const auto before = SceneState();
    sprite.Draw(window);
    EXPECT_EQ(SceneState(), before);
    const std::vector<std::uint8_t> pixels = Context().ReadPixels();

    // The image's top row lies kMargin + height rows above the window's
    // bottom; the buffer's rows count from the bottom.
    const int left = CTextSprite::kMargin;
    const int lowest = CTextSprite::kMargin;
    int outside = 0;
    int offBlend = 0;
    int glyph = 0;
    int outline = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* pixel = &pixels[(std::size_t(y) * kWidth + x) * 4];
            // Turns a framebuffer row, counted upwards, into an image row, counted downwards. For
            // a height of 30, y = kMargin gives row 29, the lowest, and y = kMargin + 29 gives row
            // 0.
            const int row = lowest + image.height - 1 - y;
            const int column = x - left;
            // The margin counts as outside, so it must keep the background colour exactly, with no
            // tolerance.
            if (row < 0 || row >= image.height || column < 0 || column >= image.width) {
                outside += pixel[0] != ground[0] || pixel[1] != ground[1] || pixel[2] != ground[2];
                continue;
            }
            const std::size_t at = (std::size_t(row) * image.bufferWidth + column) * 2;
            const double luminance = image.pixels[at];
            const double alpha = image.pixels[at + 1] / 255.0;
            bool bright = true;
            bool dark = true;
            bool changed = false;
            for (int c = 0; c < 3; ++c) {
                // Luminance is not premultiplied by alpha. White at alpha 128 over a ground
                // channel of 10 gives 128 + 10 * 127 / 255, about 132.98, so values from 131 to
                // 134 pass.
                const double blended = luminance * alpha + ground[c] * (1 - alpha);
                offBlend += std::abs(pixel[c] - blended) > kBlendTolerance;
                bright = bright && pixel[c] >= 240;
                dark = dark && pixel[c] <= 40;
                // One channel far from the ground is enough. A white glyph on yellow differs only
                // in blue by more than 100 (255 against 20), while black on dark blue differs by
                // at most 90 and is not counted.
                changed = changed || std::abs(pixel[c] - ground[c]) > 100;
            }
            glyph += bright && changed;
            outline += dark && changed;
        }
    }
    EXPECT_EQ(outside, 0) << "pixels outside the text's box that changed";
    EXPECT_EQ(offBlend, 0) << "channels in the box that are not the text over the background";
    // The mean channel decides: yellow sums to 500 and grey to 384, both light, while dark blue
    // sums to 120. Only the contrasting part is asked for, since white on white or black on black
    // never counts as changed.
    const bool lightGround = ground[0] + ground[1] + ground[2] > 3 * 100;
    if (lightGround)
        EXPECT_GT(outline, 30) << "dark outline pixels on the light background";
    else
        EXPECT_GT(glyph, 30) << "white glyph pixels on the dark background";
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, TextSpriteGLTest,
                         ::testing::Values(BackgroundCase{{"Black"}, {0, 0, 0}},
                                           BackgroundCase{{"White"}, {255, 255, 255}},
                                           BackgroundCase{{"Grey"}, {128, 128, 128}},
                                           BackgroundCase{{"Yellow"}, {250, 230, 20}},
                                           BackgroundCase{{"DarkBlue"}, {10, 20, 90}}),
                         CaseName());

// Follows one sprite through two rounds of Show and Draw: Show makes a region stale, Draw clears
// it.
TEST_F(TextSpriteGLTest, StaleFromShowUntilDrawnCoveringTheOldTextAndTheNew)
{
    const ScreenBox window{0, 0, kWidth, kHeight};
    CTextSprite sprite;
    sprite.Show(raster->Draw("FPS"));
    const ScreenBox first = sprite.Box(window);
    // Nothing has been drawn yet, so there is no old text to cover and the new box is all that is
    // stale.
    EXPECT_EQ(sprite.Stale(window), ScreenRegion(first));

    sprite.Draw(window);
    EXPECT_TRUE(sprite.Stale(window).Empty());

    sprite.Show(raster->Draw("F\n4.2%"));
    const ScreenBox second = sprite.Box(window);
    // With equal boxes, a region that forgot the old text would still pass the loop below.
    ASSERT_FALSE(first == second);
    const ScreenRegion stale = sprite.Stale(window);
    for (const ScreenBox& box : {first, second}) {
        // Boxes leave out their right and bottom edges. The region may be larger than the two
        // boxes, but may not miss a pixel of either.
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                ASSERT_TRUE(stale.Contains(x, y)) << x << ", " << y;
    }
    sprite.Draw(window);
    EXPECT_TRUE(sprite.Stale(window).Empty());
}

} // namespace
