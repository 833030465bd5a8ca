// The Wayland presenter reads each rectangle DisjointRects gives from the
// back buffer: they must cover every pixel of the rectangles asked for,
// no other, and none twice; and stay as few as the shapes allow.

#include "DisjointRects.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RectsCase : NamedCase {
    std::vector<ScreenBox> rects;
    std::vector<ScreenBox> disjoint;
};

constexpr int kGrid = 40;

// How often each pixel of a kGrid x kGrid window is in one of rects.
std::vector<int> Coverage(const std::vector<ScreenBox>& rects)
{
    std::vector<int> count(kGrid * kGrid, 0);
    for (const ScreenBox& rect : rects) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x)
                ++count[y * kGrid + x];
        }
    }
    return count;
}

class DisjointRectsTest : public ::testing::TestWithParam<RectsCase> {};

TEST_P(DisjointRectsTest, CoverEveryPixelAskedForOnce)
{
    const RectsCase& c = GetParam();
    const std::vector<ScreenBox> disjoint = DisjointRects(c.rects);

    std::vector<int> asked = Coverage(c.rects);
    for (int& count : asked)
        count = count > 0;
    EXPECT_EQ(Coverage(disjoint), asked);
    ASSERT_EQ(disjoint.size(), c.disjoint.size());
    for (std::size_t i = 0; i < disjoint.size(); ++i) {
        EXPECT_EQ(disjoint[i].left, c.disjoint[i].left) << i;
        EXPECT_EQ(disjoint[i].top, c.disjoint[i].top) << i;
        EXPECT_EQ(disjoint[i].right, c.disjoint[i].right) << i;
        EXPECT_EQ(disjoint[i].bottom, c.disjoint[i].bottom) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DisjointRectsTest,
    ::testing::Values(
        RectsCase{{"None"}, {}, {}},
        RectsCase{{"EmptyOnesAddNothing"}, {{5, 5, 5, 9}, {2, 3, 8, 3}}, {}},
        RectsCase{{"OneStaysAsItIs"}, {{2, 3, 10, 7}}, {{2, 3, 10, 7}}},
        RectsCase{{"TheSameTwice"}, {{2, 3, 10, 7}, {2, 3, 10, 7}}, {{2, 3, 10, 7}}},
        RectsCase{{"OneInsideAnother"}, {{0, 0, 20, 20}, {5, 5, 10, 10}}, {{0, 0, 20, 20}}},
        // As a box that moved a little: last frame's and this frame's.
        RectsCase{{"Overlapping"},
                  {{0, 0, 10, 10}, {4, 2, 14, 12}},
                  {{0, 0, 10, 2}, {0, 2, 14, 10}, {4, 10, 14, 12}}},
        RectsCase{{"SideBySideJoin"}, {{0, 0, 5, 8}, {5, 0, 9, 8}}, {{0, 0, 9, 8}}},
        RectsCase{{"OneAboveAnotherJoin"}, {{3, 0, 9, 4}, {3, 4, 9, 6}}, {{3, 0, 9, 6}}},
        RectsCase{
            {"ApartStayApart"}, {{30, 30, 35, 39}, {0, 0, 4, 4}}, {{0, 0, 4, 4}, {30, 30, 35, 39}}},
        RectsCase{{"Cross"},
                  {{10, 0, 14, 24}, {0, 10, 24, 14}},
                  {{10, 0, 14, 10}, {0, 10, 24, 14}, {10, 14, 14, 24}}},
        RectsCase{{"TwoColumnsBesideOneTallOne"},
                  {{0, 0, 4, 20}, {10, 0, 14, 8}, {10, 12, 14, 20}},
                  {{0, 0, 4, 20}, {10, 0, 14, 8}, {10, 12, 14, 20}}}),
    CaseName());

} // namespace
