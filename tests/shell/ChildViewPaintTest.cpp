// The view's paint handler on the fake platform, drawing into a real headless
// Mesa context whose pixels the tests read back: each paint renders the next
// animation step and swaps, a view without a scene only swaps, and a palette
// is selected and realized around the frame.

#include "ViewFixture.h"

#include "LitPixels.h"
#include "demoscene/GLDemoScene.h"

using ::testing::ElementsAre;

namespace {

using ChildViewPaintTest = ViewTest;

// Red, green and blue adding up to more than this count as lit: the smoothed
// edges of the sphere stay out of the count.
constexpr int kLitThreshold = 30;

TEST_F(ChildViewPaintTest, EachPaintRendersOneFrameOfTheSceneAndSwaps)
{
    ASSERT_TRUE(CreateView());
    view->OnSize(SIZE_RESTORED, kWidth, kHeight);
    ClearRecords();

    view->OnPaint();
    const std::vector<std::uint8_t> first = Framebuffer();
    view->OnPaint();
    const std::vector<std::uint8_t> second = Framebuffer();

    EXPECT_GT(LitPixels(first, kLitThreshold), 50) << "the sphere is drawn";
    EXPECT_NE(first, second) << "the second paint is the next animation step";
    EXPECT_EQ(platform.swaps, 2);
    EXPECT_THAT(platform.TraceTexts(), ElementsAre("OnPaint\r\n", "OnPaint\r\n"));
    EXPECT_THAT(
        CallsAmong(platform,
                   {"BeginPaint", "MakeCurrent", "SwapBuffers", "ReleaseCurrent", "EndPaint"}),
        ElementsAre("BeginPaint", "MakeCurrent", "SwapBuffers", "ReleaseCurrent", "EndPaint",
                    "BeginPaint", "MakeCurrent", "SwapBuffers", "ReleaseCurrent", "EndPaint"));
    EXPECT_EQ(platform.CallCount("SelectPalette"), 0);
    EXPECT_EQ(platform.CurrentContext(), nullptr);
    EXPECT_EQ(platform.OpenDCs(), 0);
}

TEST_F(ChildViewPaintTest, ViewWithoutSceneSwapsEveryPaintAndRendersNothing)
{
    platform.script.errorCode = 0x2ab;
    platform.script.failMakeCurrent = {1, 3};
    ASSERT_TRUE(CreateView());
    ASSERT_EQ(view->GetScene(), nullptr);
    ClearFramebuffer();
    ClearRecords();

    view->OnPaint();
    view->OnPaint();

    EXPECT_EQ(platform.swaps, 2);
    EXPECT_THAT(platform.TraceTexts(),
                ElementsAre("OnPaint\r\n", "OnPaint\r\n", "wglMakeCurrent Failed 2ab\r\n"));
    EXPECT_EQ(LitPixels(Framebuffer(), kLitThreshold), 0);
    EXPECT_EQ(platform.OpenDCs(), 0);
}

TEST_F(ChildViewPaintTest, SelectsAndRealizesThePaletteAroundTheFrame)
{
    platform.script.described = PaletteFormat(8, 3, 0, 3, 3, 2, 6);
    ASSERT_TRUE(CreateView());
    ASSERT_NE(view->GetPalette(), nullptr);
    EXPECT_THAT(CallsAmong(platform, {"CreateContext", "CreatePalette", "MakeCurrent"}),
                ElementsAre("CreateContext", "CreatePalette", "MakeCurrent"));
    ClearRecords();

    view->OnPaint();

    EXPECT_THAT(CallsAmong(platform, {"BeginPaint", "SelectPalette", "RealizePalette",
                                      "MakeCurrent", "SwapBuffers", "ReleaseCurrent", "EndPaint"}),
                ElementsAre("BeginPaint", "SelectPalette", "RealizePalette", "MakeCurrent",
                            "SwapBuffers", "SelectPalette", "ReleaseCurrent", "EndPaint"));
    EXPECT_EQ(platform.SelectedPalette(), nullptr) << "the displaced palette is selected back";
}

} // namespace
