// The sphere's colour generator: five levels per channel for 98 quads, never
// black. A plain test over a table of numbers and their colours worked out by
// hand.

#include "demoscene/GLDemoScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

struct ColourCase {
    std::uint32_t index;
    double red;
    double green;
    double blue;
};

// Shown as the test's parameter instead of its raw bytes, which hold padding.
std::ostream& operator<<(std::ostream& out, const ColourCase& c)
{
    return out << "index " << c.index;
}

class IndexColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(IndexColourTest, SplitsTheIndexIntoBaseFiveDigits)
{
    const double* colour = IndexColour(GetParam().index, 98);
    EXPECT_DOUBLE_EQ(colour[0], GetParam().red);
    EXPECT_DOUBLE_EQ(colour[1], GetParam().green);
    EXPECT_DOUBLE_EQ(colour[2], GetParam().blue);
}

INSTANTIATE_TEST_SUITE_P(Table, IndexColourTest,
                         ::testing::Values(ColourCase{0, 0.2, 0.2, 0.2},
                                           ColourCase{7, 0.6, 0.4, 0.2},
                                           ColourCase{55, 0.2, 0.4, 0.6},
                                           ColourCase{124, 1.0, 1.0, 1.0},
                                           ColourCase{125, 0.2, 0.2, 0.2}));

TEST(IndexColourTest, ReturnsOneSharedBuffer)
{
    const double* first = IndexColour(1, 98);
    const double* second = IndexColour(2, 98);
    EXPECT_EQ(first, second);
    EXPECT_DOUBLE_EQ(first[0], 0.6);
}

TEST(IndexColourTest, CubeRootOfTheCountDecidesTheLevels)
{
    // 1000 colours: ten levels per channel, red from the lowest digit.
    const double* colour = IndexColour(123, 1000);
    EXPECT_DOUBLE_EQ(colour[0], 0.4);
    EXPECT_DOUBLE_EQ(colour[1], 0.3);
    EXPECT_DOUBLE_EQ(colour[2], 0.2);
}

} // namespace
