// Frame lists: which frames a list of numbers and ranges holds, its last
// frame, how many it holds, and that a bad list leaves the previous one alone. Plain tests of the
// parser.

#include "FrameList.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The end of a range counts only if a step lands on it: "1-10:4" holds 1, 5 and 9, so its last
// frame is 9 until a separate 10 is added.
TEST(FrameListTest, LastIsTheHighestFrameReallyListed)
{
    // The rows ending at INT_MAX guard against overflow, as one more step of 2 would not fit an
    // int.
    const struct {
        std::string text;
        int last;
    } cases[] = {
        {"7", 7},
        {"1,52,100-200:10", 200},
        {"30,4", 30},
        {"1-10:4", 9},
        {"1-10:4,10", 10},
        {"5-5", 5},
        {"3-8:100", 3},
        {"2147483647", INT_MAX},
        {"1-2147483647:2", INT_MAX},
        {"2-2147483647:2", INT_MAX - 1},
    };
    for (const auto& c : cases) {
        FrameList frames;
        std::string error;
        ASSERT_TRUE(FrameList::Parse(c.text, &frames, &error)) << c.text << ": " << error;
        EXPECT_EQ(frames.Last(), c.last) << c.text;
        // Guards against a last frame that the list itself does not hold.
        EXPECT_TRUE(frames.Contains(c.last)) << c.text;
    }
}

TEST(FrameListTest, ContainsOnlyTheStepsOfARange)
{
    FrameList frames;
    std::string error;
    ASSERT_TRUE(FrameList::Parse("100-200:10,52", &frames, &error)) << error;

    for (int frame : {52, 100, 110, 190, 200})
        EXPECT_TRUE(frames.Contains(frame)) << frame;
    // 105 falls between two steps, and 210 is the step just past the end.
    for (int frame : {1, 51, 53, 99, 105, 201, 210})
        EXPECT_FALSE(frames.Contains(frame)) << frame;
}

TEST(FrameListTest, CountsEachFrameOnce)
{
    // Overlaps count once: "1-20:2" has 10 frames, "1-20:3" has 7, and they share 1, 7, 13 and 19,
    // which leaves 13.
    const struct {
        std::string text;
        int count;
    } cases[] = {
        {"7", 1},          {"1-2142", 2142},      {"1-10:4", 3},         {"3,3,3", 1},
        {"1-10,5-15", 15}, {"1-20:2,1-20:3", 13}, {"100-200:10,52", 12},
    };
    for (const auto& c : cases) {
        FrameList frames;
        std::string error;
        ASSERT_TRUE(FrameList::Parse(c.text, &frames, &error)) << c.text << ": " << error;
        EXPECT_EQ(frames.Count(), c.count) << c.text;
    }
}

TEST(FrameListTest, BadListLeavesTheOldOneAlone)
{
    FrameList frames;
    std::string error;
    ASSERT_TRUE(FrameList::Parse("4", &frames, &error)) << error;

    // The valid 5 is read before the 0 fails, so a parser filling the caller's list as it goes
    // would be caught here.
    EXPECT_FALSE(FrameList::Parse("5,0", &frames, &error));

    EXPECT_EQ(frames.Last(), 4);
    EXPECT_FALSE(frames.Contains(5));
}

} // namespace
