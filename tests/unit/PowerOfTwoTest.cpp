// Texture sides grow to the next power of two, and shrink only to fit the
// largest texture size. A plain test over a table of sides and limits.

#include "cgl/GLTexImage.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct PowerCase {
    int n;
    int max;
    int expected;
};

// Shown as the test's parameter instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const PowerCase& c)
{
    return out << c.n << " at most " << c.max;
}

class PowerOfTwoTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerOfTwoTest, SmallestPowerNotBelowNCappedAtMax)
{
    EXPECT_EQ(PowerOfTwo(GetParam().n, GetParam().max), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PowerOfTwoTest,
                         ::testing::Values(PowerCase{1, 1024, 1}, PowerCase{256, 1024, 256},
                                           PowerCase{257, 1024, 512}, PowerCase{1024, 1024, 1024},
                                           PowerCase{5000, 1024, 1024}, PowerCase{300, 1024, 512},
                                           PowerCase{100, 1024, 128}, PowerCase{2048, 1024, 1024},
                                           PowerCase{0, 1024, 1}, PowerCase{3, 3, 3}));

} // namespace
