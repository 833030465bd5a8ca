// The framebuffer's colour buffer read into memory laid out as a window's
// backing store: any rectangle within it, into rows of any length at the
// place the rectangle has in the buffer, top row first, on a real headless
// Mesa context. Every pixel of a 4 x 3 buffer has a colour of its own and the
// memory has a margin all round, so a row read upside down, a pixel shifted
// by a wrong row length, alignment or offset, or one written outside the asked
// area all show. The caller's pack state is one no read wants, and it must
// come back as it was. Areas reaching past the buffer are cut before they get
// here, where a frame's parts are cut (the platform's contract checks that).

#include "NamedCase.h"
#include "PaintedFramebuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 3;
constexpr int kMargin = 2;
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// The colour of the pixel at (x, y), y counted from the top, as the native
// word Read gives.
std::uint32_t Expected(int x, int y)
{
    return 0xFF000000u | std::uint32_t(40 * (x + 1)) << 16 | std::uint32_t(60 * (y + 1)) << 8 |
           0x80u;
}

struct ReadCase : NamedCase {
    int x;
    int top;
    int width;
    int height;
    int extraRowPixels;
};

class FramebufferGLTest : public ::testing::TestWithParam<ReadCase> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(painted.Start(kWidth, kHeight));
        EXPECT_FALSE(framebuffer.Bind(kWidth, kHeight)) << "same size: nothing reallocated";
        painted.Paint(Expected);
    }
    void TearDown() override { painted.Stop(); }

    CPaintedFramebuffer painted;
    CFramebuffer& framebuffer = painted.framebuffer;
};

TEST_P(FramebufferGLTest, ReadsTheRectangleInPlaceTopRowFirstAndNothingElse)
{
    const ReadCase& c = GetParam();
    const int rowPixels = kWidth + 2 * kMargin + c.extraRowPixels;
    const int rows = kHeight + 2 * kMargin;
    std::vector<std::uint32_t> memory(std::size_t(rowPixels) * std::size_t(rows), kUntouched);
    glPixelStorei(GL_PACK_ROW_LENGTH, 7);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);

    auto* origin = reinterpret_cast<unsigned char*>(
        &memory[std::size_t(kMargin + c.top) * std::size_t(rowPixels) +
                std::size_t(kMargin + c.x)]);
    framebuffer.Read(origin, rowPixels * 4, ScreenBox{c.x, c.top, c.x + c.width, c.top + c.height});

    GLint rowLength = 0;
    GLint alignment = 0;
    GLint invert = GL_TRUE;
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_PACK_INVERT_MESA, &invert);
    EXPECT_EQ(rowLength, 7) << "the caller's pack state is left as it was";
    EXPECT_EQ(alignment, 8);
    EXPECT_EQ(invert, GL_FALSE);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < rowPixels; ++column) {
            const int x = column - kMargin;
            const int y = row - kMargin;
            const bool inArea = x >= c.x && x < c.x + c.width && y >= c.top && y < c.top + c.height;
            const std::uint32_t want = inArea ? Expected(x, y) : kUntouched;
            EXPECT_EQ(memory[std::size_t(row) * std::size_t(rowPixels) + std::size_t(column)], want)
                << "at (" << x << ", " << y << ")";
        }
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FramebufferGLTest,
                         ::testing::Values(ReadCase{{"Whole"}, 0, 0, kWidth, kHeight, 0},
                                           ReadCase{{"LongerRows"}, 0, 0, kWidth, kHeight, 5},
                                           ReadCase{{"TopLeftPart"}, 0, 0, 2, 2, 1},
                                           ReadCase{{"InnerPart"}, 1, 1, 2, 2, 0},
                                           ReadCase{{"BottomRow"}, 1, 2, 3, 1, 3},
                                           ReadCase{{"OddRowCount"}, 2, 0, 2, 3, 0},
                                           ReadCase{{"TheBottomRightCorner"}, 2, 1, 2, 2, 2},
                                           ReadCase{{"EmptyArea"}, 1, 1, 0, 2, 0}),
                         CaseName());

// A buffer made at its size with alpha, as the headless frames use, keeps
// what is drawn there in every channel.
TEST(FramebufferCreateGLTest, MakesTheAskedSizeAndChannels)
{
    std::string error;
    std::unique_ptr<CEglContext> context = CEglContext::Create(&error);
    ASSERT_NE(context, nullptr) << error;
    ASSERT_TRUE(context->MakeCurrent());
    CFramebuffer framebuffer;
    ASSERT_TRUE(framebuffer.Create(16, CFramebuffer::Colour::Rgba, 5, 2));
    EXPECT_EQ(framebuffer.Width(), 5);
    EXPECT_EQ(framebuffer.Height(), 2);
    const CFramebuffer::Bits bits = framebuffer.ReadBits();
    EXPECT_EQ(bits.alpha, 8);
    EXPECT_GE(bits.depth, 16);
    EXPECT_FALSE(CFramebuffer().Create(20)) << "no such depth";
    framebuffer.Delete();
    CEglContext::ReleaseCurrent();
}

} // namespace
