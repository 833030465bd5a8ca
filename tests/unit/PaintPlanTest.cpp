// What a paint redraws, before any pixel is drawn: whole or in parts, the
// scissor, and the parts that go to the window, for the window system's
// requests and the view's own boxes together.

#include "demoscene/PaintPlan.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

// Found by argument-dependent lookup, beside ScreenBox.
static void PrintTo(const ScreenBox& box, std::ostream* out)
{
    *out << "{" << box.left << "," << box.top << "," << box.right << "," << box.bottom << "}";
}

namespace {

// One paint and the plan expected for it. An absent lastDrawn means that no frame was ever drawn,
// while a present but empty one means a frame that drew nothing. The first forces a whole paint,
// the second does not.
struct Case : NamedCase {
    // The window is 400 x 300.
    std::optional<std::vector<ScreenBox>> lastDrawn;
    // The boxes of the frame about to be drawn, before padding.
    std::vector<ScreenBox> next;
    // What the window system asks for; none when the whole window.
    std::optional<std::vector<ScreenBox>> asked;
    // False for a whole paint; those cases expect no scissor and an empty present list.
    bool partial;
    // A single box round everything to be redrawn. It can be absent in a partial paint too, when
    // that box would take in a large part of the window.
    std::optional<ScreenBox> scissor;
    // Order matters: the boxes asked for come first, cut to the window, then those of the view
    // that they do not already cover.
    std::vector<ScreenBox> present;
};

class PaintPlanTest : public ::testing::TestWithParam<Case> {};

// Add may merge boxes that lie close, so the region can hold fewer boxes than the vector.
ScreenRegion Region(const std::vector<ScreenBox>& boxes)
{
    ScreenRegion region;
    for (const ScreenBox& box : boxes)
        region.Add(box);
    return region;
}

// Most cases move a box from {10,10,50,50} to {12,10,52,50}. Padded by one pixel, the old place is
// {9,9,51,51} and the new one {11,9,53,51}; together they make the {9,9,53,51} seen in the table.
// Asking for {60,10,80,30} as well stretches the scissor to {9,9,80,51}, yet the two boxes are
// still presented separately.
TEST_P(PaintPlanTest, PlansThePaint)
{
    const Case& c = GetParam();
    CFrameArea area;
    area.SetWindow(400, 300);
    // Drew is skipped when there is no last frame, which leaves the area as it is before the first
    // paint.
    if (c.lastDrawn)
        area.Drew(Region(*c.lastDrawn));
    // A null pointer stands for a request to paint the whole window, which differs from a list of
    // boxes.
    const PaintPlan plan = PlanPaint(area, Region(c.next), c.asked ? &*c.asked : nullptr);

    EXPECT_EQ(plan.partial, c.partial);
    EXPECT_EQ(plan.scissored, c.scissor.has_value());
    // EXPECT lets the test run on after a mismatch, so both sides are checked before the optional
    // is read.
    if (c.scissor && plan.scissored) {
        EXPECT_EQ(plan.scissor, *c.scissor);
    }
    EXPECT_EQ(plan.present, c.present);
}

// Each frame's box is padded by a pixel.
INSTANTIATE_TEST_SUITE_P(
    Paints, PaintPlanTest,
    ::testing::Values(Case{{"WholeWhenTheWindowSystemAsksForIt"},
                           {{{10, 10, 50, 50}}},
                           {{12, 10, 52, 50}},
                           std::nullopt,
                           false,
                           std::nullopt,
                           {}},
                      Case{{"WholeUntilAFrameWasDrawn"},
                           std::nullopt,
                           {{10, 10, 50, 50}},
                           {{{10, 10, 50, 50}}},
                           false,
                           std::nullopt,
                           {}},
                      Case{{"SmallAreaIsScissoredAndSentOnce"},
                           {{{10, 10, 50, 50}}},
                           {{12, 10, 52, 50}},
                           {{{9, 9, 53, 51}}},
                           true,
                           ScreenBox{9, 9, 53, 51},
                           {{9, 9, 53, 51}}},
                      Case{{"BoxesTheWindowSystemDidNotKeepAreAdded"},
                           {{{10, 10, 50, 50}}},
                           {{12, 10, 52, 50}},
                           {{{60, 10, 80, 30}}},
                           true,
                           ScreenBox{9, 9, 80, 51},
                           {{60, 10, 80, 30}, {9, 9, 53, 51}}},
                      Case{{"ExposedPartIsCutToTheWindow"},
                           {{{10, 10, 50, 50}}},
                           {{12, 10, 52, 50}},
                           {{{9, 9, 53, 51}, {380, 280, 450, 350}, {500, 0, 600, 10}}},
                           true,
                           std::nullopt,
                           {{9, 9, 53, 51}, {380, 280, 400, 300}}},
                      Case{{"LargeAreaClearsWholeButSendsParts"},
                           {{{0, 0, 300, 200}}},
                           {{10, 0, 310, 200}},
                           {{{0, 0, 311, 201}}},
                           true,
                           std::nullopt,
                           {{0, 0, 311, 201}}},
                      Case{{"AreaCoveringTheWindowIsWhole"},
                           {{{0, 0, 400, 300}}},
                           {{0, 0, 400, 300}},
                           {{{0, 0, 10, 10}}},
                           false,
                           std::nullopt,
                           {}},
                      Case{{"NothingDrawnNowOrBeforeSendsOnlyWhatWasAsked"},
                           {{}},
                           {},
                           {{{100, 100, 120, 120}}},
                           true,
                           ScreenBox{100, 100, 120, 120},
                           {{100, 100, 120, 120}}}),
    CaseName());

} // namespace
