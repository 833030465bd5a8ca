// The view's timer and erase-background handlers on the fake platform, whose
// call record shows what reached the window system: its own timer invalidates
// the window with erasing, any other timer is traced and dropped, and erasing
// draws nothing.

#include "ViewFixture.h"

using ::testing::ElementsAre;

namespace {

class ChildViewTimerTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_TRUE(CreateView());
        ClearRecords();
    }
};

TEST_F(ChildViewTimerTest, OwnTimerInvalidatesTheWindowWithErasing)
{
    view->OnTimer(view->GetTimerID());

    EXPECT_EQ(platform.invalidations, 1);
    EXPECT_TRUE(platform.lastInvalidateErased);
    EXPECT_THAT(platform.TraceTexts(), ElementsAre("CChildView::OnTimer\r\n"));
    EXPECT_TRUE(platform.defaultMessages.empty());
}

TEST_F(ChildViewTimerTest, ForeignTimerIsTracedAndDroppedWithoutAPaint)
{
    view->OnTimer(124);
    view->OnTimer(1);

    EXPECT_EQ(platform.invalidations, 0);
    EXPECT_THAT(platform.TraceTexts(),
                ElementsAre("CChildView::OnTimer\r\n", "CChildView::OnTimer\r\n"));
    EXPECT_TRUE(platform.defaultMessages.empty()) << "not passed on to default handling";
}

TEST_F(ChildViewTimerTest, ErasingTheBackgroundDrawsNothingAndSaysItIsDone)
{
    EXPECT_TRUE(view->OnEraseBkgnd(nullptr));

    EXPECT_TRUE(platform.calls.empty());
    EXPECT_TRUE(platform.traces.empty());
}

} // namespace
