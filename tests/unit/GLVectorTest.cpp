// Vector arithmetic and the rounded text form that appears in trace output.
// Plain tests, with values worked out by hand.

#include "cgl/GLVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

namespace {

// Formats through a fresh stream each time, so the default six significant digits apply and no
// stream state passes between tests. The operator rounds to three decimals, so a string match
// hides smaller errors; tests that need exactness compare the fields.
std::string Text(const CGLVector& v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

TEST(GLVectorTest, CrossProductFollowsTheRightHandRule)
{
    const CGLVector z = CGLVector(1, 0, 0).Cross(CGLVector(0, 1, 0));
    EXPECT_EQ(Text(z), "(0, 0, 1)");
    const CGLVector minusZ = CGLVector(0, 1, 0).Cross(CGLVector(1, 0, 0));
    // By hand, (0, 1, 0) x (1, 0, 0) has z = 0 * 0 - 1 * 1 = -1: swapping the operands flips the
    // sign.
    EXPECT_EQ(minusZ.z, -1.0);
    EXPECT_EQ(minusZ.x, 0.0);
    EXPECT_EQ(minusZ.y, 0.0);
}

TEST(GLVectorTest, NormalizeDividesInPlaceAndReturnsItself)
{
    CGLVector v(3, 0, 4);
    // sqrt(9 + 16) is exactly 5, so plain equality holds; 0.6 and 0.8 have no exact binary form
    // and need the tolerant comparison.
    EXPECT_EQ(v.Length(), 5.0);
    CGLVector& result = v.Normalize();
    // Comparing addresses shows that the reference is to v itself, so calls can be chained without
    // a copy.
    EXPECT_EQ(&result, &v);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_EQ(v.y, 0.0);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
}

TEST(GLVectorTest, NormalizingZeroGivesNaNWithoutComplaint)
{
    CGLVector v(0, 0, 0);
    v.Normalize();
    // The length is 0 and 0.0 / 0.0 is NaN, so callers must rule out a zero vector themselves.
    EXPECT_TRUE(std::isnan(v.x));
    EXPECT_TRUE(std::isnan(v.y));
    EXPECT_TRUE(std::isnan(v.z));
}

TEST(GLVectorTest, DifferenceAndScaling)
{
    const CGLVector d = CGLVector(1, 2, 3) - CGLVector(0.5, -2, 3);
    EXPECT_EQ(Text(d), "(0.5, 4, 0)");
    EXPECT_EQ(Text(CGLVector(1, -2, 0.25) * -2.0), "(-2, 4, -0.5)");
}

struct RoundCase {
    double value;
    unsigned decimals;
    double expected;
};

// Shown as the test's parameter, where the raw bytes would show padding.
std::ostream& operator<<(std::ostream& out, const RoundCase& c)
{
    return out << c.value << " to " << c.decimals << " decimals";
}

class RoundDecimalsTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundDecimalsTest, RoundsHalfAwayFromZero)
{
    const RoundCase& c = GetParam();
    const double result = RoundDecimals(c.value, c.decimals);
    EXPECT_DOUBLE_EQ(result, c.expected);
    // Rounding through an integer never yields negative zero.
    if (result == 0.0) {
        // -0.0 == 0.0 holds, so the comparison above cannot see the sign. For -0.0004 at 3
        // decimals, -0.4 rounds to integer 0, which has no sign to carry back.
        EXPECT_FALSE(std::signbit(result));
    }
}

// -2.5 to -3 tells this rounding from half-to-even and from floor(x + 0.5), which both give -2.
INSTANTIATE_TEST_SUITE_P(Table, RoundDecimalsTest,
                         ::testing::Values(RoundCase{2.5, 0, 3.0}, RoundCase{-2.5, 0, -3.0},
                                           RoundCase{2.0 / 3.0, 3, 0.667},
                                           RoundCase{-2.0 / 3.0, 3, -0.667}, RoundCase{0.0, 3, 0.0},
                                           RoundCase{-0.0, 3, 0.0}, RoundCase{-0.0004, 3, 0.0},
                                           RoundCase{0.0005, 3, 0.001},
                                           RoundCase{1234.5678, 3, 1234.568},
                                           RoundCase{1.23456, 0, 1.0}));

TEST(RoundDecimalsTest, OutOfIntegerRangeComesBackUnchanged)
{
    // Past the 32-bit range the integer conversion would be undefined.
    EXPECT_EQ(RoundDecimals(3e9, 0), 3e9);
    // The limit applies to the scaled value: times 1000 this is -2147483648.5, just below the
    // smallest 32-bit integer, though the input itself is well inside the range.
    EXPECT_EQ(RoundDecimals(-2147483.6485, 3), -2147483.6485);
    // NaN equals nothing, itself included, so only isnan can check that it came back.
    EXPECT_TRUE(std::isnan(RoundDecimals(std::numeric_limits<double>::quiet_NaN(), 3)));
    EXPECT_TRUE(std::isinf(RoundDecimals(std::numeric_limits<double>::infinity(), 3)));
}

struct TextCase {
    CGLVector v;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c)
{
    return out << c.expected;
}

class GLVectorTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(GLVectorTextTest, WritesThreeRoundedComponents)
{
    EXPECT_EQ(Text(GetParam().v), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, GLVectorTextTest,
                         ::testing::Values(TextCase{CGLVector(1, 0, -2.0 / 3.0), "(1, 0, -0.667)"},
                                           TextCase{CGLVector(0.5, 0, 0), "(0.5, 0, 0)"},
                                           // Rounded to 1234.568 first, then cut to six digits.
                                           TextCase{CGLVector(1234.5678, 0, 0), "(1234.57, 0, 0)"},
                                           TextCase{CGLVector(-0.0004, -0.0, 0.0004), "(0, 0, 0)"},
                                           TextCase{CGLVector(0.0005, -0.0005, 0.1234),
                                                    "(0.001, -0.001, 0.123)"}));

TEST(GLVectorTextTest, FollowsTheStreamsFormat)
{
    std::ostringstream out;
    out << std::fixed << CGLVector(0.5, 1, -2.0 / 3.0);
    // The third component shows -0.667000, not -0.666667: rounding to three decimals comes first,
    // then the stream's own format pads it.
    EXPECT_EQ(out.str(), "(0.500000, 1.000000, -0.667000)");
}

} // namespace
