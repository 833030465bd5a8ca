// The view's back buffer read into memory laid out as a window's backing
// store: rows of any length, the picture at the top left of them, top row
// first, on a real headless Mesa context. Every pixel of a 4 x 3 buffer has
// a colour of its own, so a row read upside down, a pixel shifted by a wrong
// row length or one written outside the asked area all show.

#include "EglContext.h"
#include "NamedCase.h"
#include "ViewFramebuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 3;
constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// The colour of the pixel at (x, y), y counted from the top, as the native
// word Read gives.
std::uint32_t Expected(int x, int y)
{
    return 0xFF000000u | std::uint32_t(40 * (x + 1)) << 16 | std::uint32_t(60 * (y + 1)) << 8 |
           0x80u;
}

struct ReadCase : NamedCase {
    QSize area;
    int rowPixels;
};

class ViewFramebufferGLTest : public ::testing::TestWithParam<ReadCase> {
protected:
    void SetUp() override
    {
        std::string error;
        context = CEglContext::Create(&error);
        ASSERT_NE(context, nullptr) << error << " (install libegl-mesa0 and libgl1-mesa-dri)";
        ASSERT_TRUE(context->MakeCurrent());
        ASSERT_TRUE(framebuffer.Create(24));
        framebuffer.Bind(QSize(kWidth, kHeight));
        glEnable(GL_SCISSOR_TEST);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t colour = Expected(x, y);
                glScissor(x, kHeight - 1 - y, 1, 1);
                glClearColor(float((colour >> 16) & 0xFF) / 255.0f,
                             float((colour >> 8) & 0xFF) / 255.0f, float(colour & 0xFF) / 255.0f,
                             1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        glDisable(GL_SCISSOR_TEST);
    }
    void TearDown() override { CEglContext::ReleaseCurrent(); }

    std::unique_ptr<CEglContext> context;
    CViewFramebuffer framebuffer;
};

TEST_P(ViewFramebufferGLTest, ReadsTheTopLeftOfTheAreaTopRowFirstAndNothingElse)
{
    const ReadCase& c = GetParam();
    const int rows = c.area.height() + 1;
    std::vector<std::uint32_t> memory(std::size_t(c.rowPixels) * std::size_t(rows), kUntouched);
    glPixelStorei(GL_PACK_ROW_LENGTH, 7);

    framebuffer.Read(reinterpret_cast<uchar*>(memory.data()), c.rowPixels * 4, c.area);

    GLint rowLength = 0;
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    EXPECT_EQ(rowLength, 7) << "the caller's pack state is left as it was";
    const int width = std::min(kWidth, c.area.width());
    const int height = std::min(kHeight, c.area.height());
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < c.rowPixels; ++x) {
            const std::uint32_t want = x < width && y < height ? Expected(x, y) : kUntouched;
            EXPECT_EQ(memory[std::size_t(y) * std::size_t(c.rowPixels) + std::size_t(x)], want)
                << "at (" << x << ", " << y << ")";
        }
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ViewFramebufferGLTest,
                         ::testing::Values(ReadCase{{"TightRows"}, QSize(kWidth, kHeight), kWidth},
                                           ReadCase{{"LongerRows"}, QSize(kWidth, kHeight), 9},
                                           ReadCase{{"SmallerArea"}, QSize(2, 2), 5},
                                           ReadCase{{"LargerArea"}, QSize(6, 5), 6},
                                           ReadCase{{"EmptyArea"}, QSize(0, 3), 4}),
                         CaseName());

} // namespace
