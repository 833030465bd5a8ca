// The Plasma wallpaper's copy of the last frame, between the view's
// framebuffer and the texture Qt shows, on a real headless Mesa context: a
// texture that took the whole first frame and then the parts of later ones
// holds exactly what a whole upload of the last frame would, wherever the
// parts lie (a part put at a wrong row length or offset shows). What waits
// for the next upload is what was taken since the last; a new size takes
// the whole frame whatever parts come with it; many small parts become one
// box round them.

#include "FrameCopy.h"
#include "NamedCase.h"
#include "PaintedFramebuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 6;

// The colour of (x, y), y counted from the top, in frame number frame, as
// the native word the copy holds.
std::uint32_t Colour(int frame, int x, int y)
{
    return 0xFF000000u | std::uint32_t(20 * (x + 1)) << 16 | std::uint32_t(30 * (y + 1)) << 8 |
           std::uint32_t(50 * frame);
}

std::vector<std::uint32_t> TexturePixels(int width, int height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    return pixels;
}

struct PartsCase : NamedCase {
    // The parts of the second frame, taken and uploaded after the first
    // was whole.
    std::vector<ScreenBox> parts;
};

class FrameCopyGLTest : public ::testing::TestWithParam<PartsCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(painted.Start(kWidth, kHeight));
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    }
    void TearDown() override
    {
        glDeleteTextures(1, &texture);
        painted.Stop();
    }

    // Paints frame number frame into the framebuffer, every pixel its own
    // colour.
    void Draw(int frame)
    {
        framebuffer.Bind();
        painted.Paint([frame](int x, int y) { return Colour(frame, x, y); });
        glBindTexture(GL_TEXTURE_2D, texture);
    }

    ScreenBox Whole() const { return ScreenBox{0, 0, framebuffer.Width(), framebuffer.Height()}; }

    CPaintedFramebuffer painted;
    CFramebuffer& framebuffer = painted.framebuffer;
    GLuint texture = 0;
    CFrameCopy copy;
};

TEST_P(FrameCopyGLTest, TextureHoldsTheLastFrameWhereThePartsWereAndTheFirstElsewhere)
{
    const PartsCase& c = GetParam();
    Draw(1);
    copy.Take(framebuffer, Whole(), nullptr);
    copy.Upload(true);
    EXPECT_TRUE(copy.Changed().empty()) << "nothing waits once uploaded";

    Draw(2);
    copy.Take(framebuffer, Whole(), &c.parts);
    EXPECT_EQ(copy.Changed().size(), c.parts.size());
    copy.Upload(false);
    EXPECT_TRUE(copy.Changed().empty());

    const std::vector<std::uint32_t> pixels = TexturePixels(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            bool inPart = false;
            for (const ScreenBox& part : c.parts)
                inPart = inPart || part.Contains(ScreenBox{x, y, x + 1, y + 1});
            EXPECT_EQ(pixels[static_cast<std::size_t>(y) * kWidth + x],
                      Colour(inPart ? 2 : 1, x, y))
                << "at (" << x << ", " << y << ")";
            EXPECT_EQ(copy.Pixel(x, y), Colour(inPart ? 2 : 1, x, y));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, FrameCopyGLTest,
    ::testing::Values(PartsCase{{"Whole"}, {ScreenBox{0, 0, kWidth, kHeight}}},
                      PartsCase{{"InnerBox"}, {ScreenBox{2, 1, 5, 4}}},
                      PartsCase{{"RightColumn"}, {ScreenBox{kWidth - 1, 0, kWidth, kHeight}}},
                      PartsCase{{"BottomRow"}, {ScreenBox{0, kHeight - 1, kWidth, kHeight}}},
                      PartsCase{{"TwoApart"}, {ScreenBox{0, 0, 2, 2}, ScreenBox{5, 3, 8, 6}}},
                      PartsCase{{"Overlapping"}, {ScreenBox{1, 1, 4, 4}, ScreenBox{3, 2, 6, 5}}}),
    CaseName());

TEST_F(FrameCopyGLTest, PartsTakenBeforeAnUploadAllWaitForIt)
{
    Draw(1);
    copy.Take(framebuffer, Whole(), nullptr);
    copy.Upload(true);
    const std::vector<ScreenBox> first{ScreenBox{0, 0, 2, 2}};
    const std::vector<ScreenBox> second{ScreenBox{4, 4, 6, 6}};
    Draw(2);
    copy.Take(framebuffer, Whole(), &first);
    copy.Take(framebuffer, Whole(), &second);
    const std::vector<ScreenBox> both{first.front(), second.front()};
    EXPECT_EQ(copy.Changed(), both);
}

TEST_F(FrameCopyGLTest, ManySmallPartsWaitAsOneBoxRoundThem)
{
    Draw(1);
    copy.Take(framebuffer, Whole(), nullptr);
    copy.Upload(true);
    std::vector<ScreenBox> pixels;
    for (int i = 0; i < 20; ++i)
        pixels.push_back(ScreenBox{i % kWidth, i % kHeight, i % kWidth + 1, i % kHeight + 1});
    copy.Take(framebuffer, Whole(), &pixels);
    EXPECT_EQ(copy.Changed(), (std::vector<ScreenBox>{ScreenBox{0, 0, kWidth, kHeight}}));
}

TEST_F(FrameCopyGLTest, ANewSizeTakesTheWholeFrameWhateverPartsComeWithIt)
{
    Draw(1);
    copy.Take(framebuffer, Whole(), nullptr);
    copy.Upload(true);
    framebuffer.Bind(5, 4);
    Draw(2);
    const std::vector<ScreenBox> part{ScreenBox{1, 1, 2, 2}};
    copy.Take(framebuffer, Whole(), &part);
    EXPECT_EQ(copy.Width(), 5);
    EXPECT_EQ(copy.Height(), 4);
    EXPECT_EQ(copy.Changed(), (std::vector<ScreenBox>{ScreenBox{0, 0, 5, 4}}));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(copy.Pixel(x, y), Colour(2, x, y)) << "at (" << x << ", " << y << ")";
    }
}

} // namespace
