// Destroying the view's window and then the view object, on the fake platform
// with a real headless Mesa context: the context goes with the window, the
// scene and the palette with the object, and the scene's motion controls
// leave the live registry with no context current.

#include "ViewFixture.h"

#include "demoscene/GLOrbMotion.h"

#include <typeinfo>

using ::testing::ElementsAre;

namespace {

std::size_t LiveOrbMotions()
{
    const MotionControlArray* live = FindLive(typeid(CGLOrbMotion).name());
    return live != nullptr ? live->size() : 0;
}

using ChildViewDestroyTest = ViewTest;

TEST_F(ChildViewDestroyTest, DeletesTheContextButKeepsSceneAndPaletteUntilTheObjectGoes)
{
    ASSERT_TRUE(CreateView());
    ClearRecords();

    view->DestroyWindow();

    EXPECT_THAT(platform.TraceTexts(), ElementsAre("CChildView::OnDestroy\r\n"));
    EXPECT_THAT(
        CallsAmong(platform,
                   {"DefWindowProc", "ReleaseCurrent", "DeleteContext", "DestroyWindowHandle"}),
        ElementsAre("DefWindowProc", "ReleaseCurrent", "DeleteContext", "DestroyWindowHandle"));
    EXPECT_EQ(view->GetContext(), nullptr);
    EXPECT_EQ(platform.LiveContexts(), 0);
    EXPECT_EQ(platform.CurrentContext(), nullptr);
    EXPECT_NE(view->GetScene(), nullptr);
    EXPECT_FALSE(view->HasWindow());
}

TEST_F(ChildViewDestroyTest, WithoutAContextDeletesNoneAndTracesOnlyOnDestroy)
{
    view->OnDestroy();

    EXPECT_THAT(platform.TraceTexts(), ElementsAre("CChildView::OnDestroy\r\n"));
    EXPECT_EQ(platform.CallCount("DeleteContext"), 0);
}

TEST_F(ChildViewDestroyTest, DestroyingTheObjectDeletesTheSceneWithNoContextCurrent)
{
    const std::size_t before = LiveOrbMotions();
    ASSERT_TRUE(CreateView());
    ASSERT_EQ(LiveOrbMotions(), before + 98) << "one orbit motion per quad";
    view->DestroyWindow();
    ASSERT_EQ(platform.CurrentContext(), nullptr);

    view.reset();

    EXPECT_EQ(LiveOrbMotions(), before);
}

TEST_F(ChildViewDestroyTest, DestroyingTheObjectDeletesItsPalette)
{
    platform.script.described = PaletteFormat(8, 3, 0, 3, 3, 2, 6);
    ASSERT_TRUE(CreateView());
    ASSERT_EQ(platform.LivePalettes(), 1);
    view->DestroyWindow();
    EXPECT_EQ(platform.LivePalettes(), 1) << "the window's end leaves the palette alone";

    view.reset();

    EXPECT_EQ(platform.LivePalettes(), 0);
}

} // namespace
