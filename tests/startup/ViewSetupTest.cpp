// From the options to a view that shows what was asked, on the fake
// platform with a real headless scene: the timer's period, the message
// panel from the first frame and the frame rate, for the first view and for
// those made later. Run with the tests' own font configuration
// (tests/gui/fonts.conf).

#include "ViewSetup.h"
#include "NamedCase.h"
#include "ViewFixture.h"
#include "demoscene/GLDemoScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case : NamedCase {
    std::optional<unsigned> period;
    bool message;
    bool fps;
    // Prepare before the view, as the modes do; a later view goes without.
    bool prepared;
    unsigned timerPeriod;
};

class ViewSetupTest : public ViewTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ViewSetupTest, ViewShowsWhatTheOptionsAsk)
{
    const Case& c = GetParam();
    ProgramOptions options;
    options.framePeriod = c.period;
    options.message = c.message;
    options.fps = c.fps;
    CViewSetup setup(options, false);
    if (c.prepared) {
        ASSERT_EQ(setup.Prepare(), "");
    }

    ASSERT_EQ(setup.Create(*view), "");

    ASSERT_NE(view->GetScene(), nullptr);
    EXPECT_EQ(platform.timers.at(view->GetTimerID()), c.timerPeriod);
    EXPECT_EQ(view->GetScene()->IsMessageShown(), c.message);
    EXPECT_EQ(view->GetFrameRate() != nullptr, c.fps);
}

INSTANTIATE_TEST_SUITE_P(
    Options, ViewSetupTest,
    ::testing::Values(Case{"AsItIs", std::nullopt, false, false, true, CChildView::kTimerPeriod},
                      Case{"Delay", 20u, false, false, true, 20},
                      Case{"Message", std::nullopt, true, false, true, CChildView::kTimerPeriod},
                      Case{"FrameRate", std::nullopt, false, true, true, CChildView::kTimerPeriod},
                      Case{"FrameRateOfALaterView", std::nullopt, false, true, false,
                           CChildView::kTimerPeriod},
                      Case{"Everything", 1u, true, true, true, 1}),
    CaseName());

// A view that cannot be made is named by the platform's error.
TEST_F(ViewTest, ViewSetupGivesTheCauseOfAViewThatCannotBeMade)
{
    platform.script.createContext = false;
    CViewSetup setup(ProgramOptions(), false);

    EXPECT_NE(setup.Create(*view), "");
    EXPECT_EQ(view->GetScene(), nullptr);
}

} // namespace
