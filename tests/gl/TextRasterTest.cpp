// Text drawn through FreeType for the frame-rate text, without OpenGL: each text of
// the table must come out as white glyphs wholly inside a dark outline, in a
// buffer whose sides are powers of two and that holds nothing beyond the
// text's extent; lines stack downwards from the top left.

#include "ratetext/TextRaster.h"
#include "NamedCase.h"
#include "ratetext/FrameRateMeter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The text goes to Draw as it stands, so a line feed in it starts a new line.
struct TextCase : NamedCase {
    const char* text;
};

class TextRasterTest : public ::testing::TestWithParam<TextCase> {
protected:
    // The font is opened once per suite, not per test. GoogleTest counts the TEST_P cases and the
    // plain TEST_F below as two suites, so this runs for both, with the raster released in
    // between.
    static void SetUpTestSuite()
    {
        raster = CTextRaster::OpenMonospace(kFrameRateCharacters, 14, &error);
    }
    static void TearDownTestSuite() { raster.reset(); }
    // A font that did not open fails the test here with the stored reason, before the body can use
    // the null pointer.
    void SetUp() override { ASSERT_NE(raster, nullptr) << error; }

    static inline std::unique_ptr<CTextRaster> raster;
    static inline std::string error;
};

// A pixel is two bytes, luminance then alpha, and rows are bufferWidth apart, not width. In a
// buffer 64 wide, pixel (3, 2) has its luminance at (2 * 64 + 3) * 2 = 262 and its alpha at 263.
int Luminance(const TextImage& image, int x, int y)
{
    return image.pixels[(static_cast<std::size_t>(y) * image.bufferWidth + x) * 2];
}

int Alpha(const TextImage& image, int x, int y)
{
    return image.pixels[(static_cast<std::size_t>(y) * image.bufferWidth + x) * 2 + 1];
}

// Taking one away flips the lowest set bit and those below it: 64 & 63 is 0, but 48 & 47 leaves
// 32. Zero would pass that test, hence the first condition.
bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

TEST_P(TextRasterTest, WhiteGlyphsInsideADarkOutline)
{
    const TextImage image = raster->Draw(GetParam().text);

    ASSERT_TRUE(IsPowerOfTwo(image.bufferWidth)) << image.bufferWidth;
    ASSERT_TRUE(IsPowerOfTwo(image.bufferHeight)) << image.bufferHeight;
    ASSERT_LE(image.width, image.bufferWidth);
    ASSERT_LE(image.height, image.bufferHeight);
    // The loops below index the pixels without a bounds check, so a wrong size has to stop the
    // test here.
    ASSERT_EQ(image.pixels.size(), std::size_t(image.bufferWidth) * image.bufferHeight * 2);

    int white = 0;
    int black = 0;
    int bareNeighbours = 0;
    int beyond = 0;
    for (int y = 0; y < image.bufferHeight; ++y) {
        for (int x = 0; x < image.bufferWidth; ++x) {
            if (x >= image.width || y >= image.height) {
                beyond += Alpha(image, x, y) != 0;
                continue;
            }
            if (Alpha(image, x, y) == 255 && Luminance(image, x, y) == 0)
                ++black;
            // Partly covered pixels on a glyph's or outline's soft edge count as neither white nor
            // black.
            if (Alpha(image, x, y) != 255 || Luminance(image, x, y) != 255)
                continue;
            ++white;
            // Inside the extent: the outline needs its room at the edges too.
            ASSERT_TRUE(x > 0 && y > 0 && x + 1 < image.width && y + 1 < image.height)
                << "glyph pixel on the extent's edge at " << x << ", " << y;
            // The assertion above keeps these reads inside the buffer. The middle pixel is visited
            // too but adds nothing, its alpha being 255.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    bareNeighbours += Alpha(image, x + dx, y + dy) != 255;
        }
    }
    // Without these two minimums an empty picture would pass, as the two counts below would be 0.
    EXPECT_GT(white, 20) << "whole glyph pixels";
    EXPECT_GT(black, 20) << "whole outline pixels";
    EXPECT_EQ(bareNeighbours, 0) << "glyph pixels next to pixels the outline does not cover";
    EXPECT_EQ(beyond, 0) << "pixels drawn beyond the text's extent";
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRasterTest,
                         ::testing::Values(TextCase{{"BeforeAReading"}, "FPS: --\nLoad: --"},
                                           TextCase{{"Reading"}, "FPS: 20.0\nLoad: 4.2%"},
                                           TextCase{{"Widest"}, "FPS: 100.0\nLoad: 100.0%"},
                                           TextCase{{"OneLine"}, "FPS"}),
                         CaseName());

TEST_F(TextRasterTest, LinesStackDownwardsFromTheTopLeft)
{
    const TextImage one = raster->Draw("FPS");
    const TextImage two = raster->Draw("FPS\nFPS");
    const TextImage wider = raster->Draw("FPS\nLoad: 100%");

    EXPECT_GT(wider.width, one.width);
    // A line height of 0 would make the shifted comparison below check the first line against
    // itself.
    ASSERT_GT(two.height, one.height);
    EXPECT_EQ(two.width, one.width);
    // The same line again, lower by a line's height.
    const int lineHeight = two.height - one.height;
    int differing = 0;
    for (int y = 0; y < one.height; ++y) {
        for (int x = 0; x < one.width; ++x) {
            // Both bytes are packed into one number, so a difference in either shows: alpha 255
            // with luminance 0 gives 65280.
            const int inOne = Alpha(one, x, y) * 256 + Luminance(one, x, y);
            differing += inOne != Alpha(two, x, y) * 256 + Luminance(two, x, y);
            differing +=
                inOne != Alpha(two, x, y + lineHeight) * 256 + Luminance(two, x, y + lineHeight);
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
