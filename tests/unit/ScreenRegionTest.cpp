// The boxes a frame redraws: whatever is added must stay covered, boxes far
// apart stay apart so that the pixels between them are not redrawn, boxes
// that lie close become one, and no more than a handful are ever kept. A
// plain test over a table of box sets, and a seeded scatter of many boxes.

#include "demoscene/ScreenRegion.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct RegionCase : NamedCase {
    std::vector<ScreenBox> added;
    std::size_t boxes;
};

long long Area(const ScreenBox& box)
{
    return static_cast<long long>(box.Width()) * box.Height();
}

void ExpectCovers(const ScreenRegion& region, const std::vector<ScreenBox>& added)
{
    for (const ScreenBox& box : added) {
        if (box.Empty())
            continue;
        for (int y = box.top; y < box.bottom; y += std::max(1, box.Height() / 8)) {
            for (int x = box.left; x < box.right; x += std::max(1, box.Width() / 8)) {
                EXPECT_TRUE(region.Contains(x, y)) << "pixel " << x << "," << y << " lost";
            }
        }
        EXPECT_TRUE(region.Contains(box.right - 1, box.bottom - 1));
    }
}

class ScreenRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(ScreenRegionTest, KeepsEveryPixelAddedInAsFewBoxesAsPay)
{
    ScreenRegion region;
    ScreenBox bounds;
    for (const ScreenBox& box : GetParam().added) {
        region.Add(box);
        if (!box.Empty())
            bounds = bounds.United(box);
    }
    EXPECT_EQ(region.Boxes().size(), GetParam().boxes);
    EXPECT_EQ(region.Bounds(), bounds) << "nothing beyond what was added";
    ExpectCovers(region, GetParam().added);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ScreenRegionTest,
    ::testing::Values(
        RegionCase{{"Nothing"}, {}, 0},
        RegionCase{{"OnlyEmptyBoxes"}, {{5, 5, 5, 9}, {3, 3, 1, 1}}, 0},
        RegionCase{{"FarApartStayApart"}, {{0, 0, 100, 100}, {1000, 800, 1100, 900}}, 2},
        RegionCase{{"OverlappingBecomeOne"}, {{0, 0, 100, 100}, {20, 20, 120, 120}}, 1},
        RegionCase{{"SideBySideBecomeOne"}, {{0, 0, 100, 100}, {100, 0, 200, 100}}, 1},
        RegionCase{{"SmallGapCostsLessThanABox"}, {{0, 0, 10, 10}, {30, 30, 40, 40}}, 1},
        // The third box joins the first, whose grown box then reaches the
        // second: all three become one.
        RegionCase{{"GrownBoxTakesInAnother"},
                   {{0, 0, 300, 100}, {0, 200, 300, 300}, {0, 90, 300, 210}},
                   1},
        // The third box is too far from the first, joins the second, and only
        // the grown box reaches back to the first, which it had passed by.
        RegionCase{{"GrownBoxTakesInOneAddedBeforeIt"},
                   {{0, 0, 100, 100}, {0, 110, 50, 200}, {50, 110, 100, 200}},
                   1}),
    CaseName());

TEST(ScreenRegionCapTest, ManyScatteredBoxesStayCoveredInAFewBoxes)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(0, 3800);
    std::uniform_int_distribution<int> side(8, 60);
    std::vector<ScreenBox> added;
    ScreenRegion region;
    for (int i = 0; i < 98; ++i) {
        const int x = place(random);
        const int y = place(random) / 2;
        const ScreenBox box{x, y, x + side(random), y + side(random)};
        added.push_back(box);
        region.Add(box);
    }
    EXPECT_LE(region.Boxes().size(), ScreenRegion::kMaxBoxes);
    ExpectCovers(region, added);
    long long kept = 0;
    for (const ScreenBox& box : region.Boxes())
        kept += Area(box);
    EXPECT_LT(kept, Area(region.Bounds())) << "no better than one box round everything";
    // Two boxes that one box round both would serve at little cost are not
    // left apart.
    const std::vector<ScreenBox>& boxes = region.Boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const long long waste = Area(boxes[i].United(boxes[j])) - Area(boxes[i]) -
                                    Area(boxes[j]) + Area(boxes[i].Intersected(boxes[j]));
            EXPECT_GT(waste, ScreenRegion::kBoxCost) << "boxes " << i << " and " << j;
        }
    }
}

TEST(ScreenRegionPadTest, PaddedBoxesAreCutToTheWindow)
{
    ScreenRegion region;
    region.Add(ScreenBox{0, 0, 10, 10});
    region.Add(ScreenBox{500, 300, 640, 480});
    const ScreenBox window{0, 0, 640, 480};

    const ScreenRegion padded = region.PaddedWithin(2, window);

    ASSERT_EQ(padded.Boxes().size(), 2u);
    EXPECT_EQ(padded.Boxes()[0], (ScreenBox{0, 0, 12, 12}));
    EXPECT_EQ(padded.Boxes()[1], (ScreenBox{498, 298, 640, 480}));
    EXPECT_FALSE(padded.Covers(window));
}

} // namespace
