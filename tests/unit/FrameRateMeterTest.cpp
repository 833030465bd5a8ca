// The frame-rate text's arithmetic, on a clock of made-up times: each case is a
// sequence of frames beginning and ending, and the readings that must come
// of it, in order, as the frames that close each period begin. A second
// table gives the frame-rate text's text for a reading.

#include "ratetext/FrameRateMeter.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct Step {
    enum Kind { Begin, End } kind;
    double at;
};

using Steps = std::vector<Step>;

// count frames, one every interval seconds from start, each working for work.
Steps Regular(int count, double start, double interval, double work)
{
    Steps steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back({Step::Begin, start + i * interval});
        steps.push_back({Step::End, start + i * interval + work});
    }
    return steps;
}

Steps Joined(std::vector<Steps> parts)
{
    Steps steps;
    for (const Steps& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

struct MeterCase : NamedCase {
    Steps steps;
    std::vector<FrameRate> readings;
};

class FrameRateMeterTest : public ::testing::TestWithParam<MeterCase> {};

TEST_P(FrameRateMeterTest, ReadsAsTheFramesRan)
{
    double now = 0;
    CFrameRateMeter meter([&now] { return now; });
    std::vector<FrameRate> readings;
    for (const Step& step : GetParam().steps) {
        now = step.at;
        if (step.kind == Step::End) {
            meter.End();
            continue;
        }
        const std::optional<FrameRate> before = meter.Rate();
        if (meter.Begin()) {
            ASSERT_TRUE(meter.Rate().has_value());
            readings.push_back(*meter.Rate());
        } else if (before) {
            // A reading that changed unannounced would never reach the screen.
            ASSERT_TRUE(meter.Rate().has_value());
            EXPECT_EQ(meter.Rate()->perSecond, before->perSecond) << "at " << step.at;
            EXPECT_EQ(meter.Rate()->load, before->load) << "at " << step.at;
        } else {
            EXPECT_FALSE(meter.Rate().has_value()) << "at " << step.at;
        }
    }
    const std::vector<FrameRate>& expected = GetParam().readings;
    ASSERT_EQ(readings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(readings[i].perSecond, expected[i].perSecond, 1e-9) << "reading " << i;
        EXPECT_NEAR(readings[i].load, expected[i].load, 1e-9) << "reading " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameRateMeterTest,
    ::testing::Values(
        MeterCase{{"NoReadingWithinTheFirstPeriod"}, Regular(20, 0, 0.05, 0.002), {}},
        // The 21st frame's beginning closes the second.
        MeterCase{{"TwentyFramesASecond"}, Regular(21, 0, 0.05, 0.0021), {{20, 0.042}}},
        // Periods run from frame to frame, not a second each: 4 frames and
        // 0.8 s of work in 1.2 s.
        MeterCase{
            {"SlowFramesOverTheirOwnPeriod"}, Regular(5, 0, 0.3, 0.2), {{4 / 1.2, 0.8 / 1.2}}},
        // The next period opens with the frame that closed the last.
        MeterCase{{"PeriodsFollowOneAnother"},
                  Joined({Regular(10, 0, 0.1, 0.01), Regular(6, 1.0, 0.25, 0.1)}),
                  {{10, 0.1}, {4, 0.4}}},
        // A window that got no paints for seconds: the gap is in the period.
        MeterCase{{"AGapStretchesThePeriod"},
                  Joined({Regular(1, 0, 0, 0.01), Regular(1, 5, 0, 0.01)}),
                  {{0.2, 0.002}}},
        MeterCase{{"AFrameBegunAgainIsNotCounted"},
                  {{Step::Begin, 0},
                   {Step::End, 0.01},
                   {Step::Begin, 0.5},
                   {Step::Begin, 0.6},
                   {Step::End, 0.63},
                   {Step::Begin, 1.0}},
                  {{2, 0.04}}},
        MeterCase{{"AnEndWithoutAFrameIsIgnored"},
                  {{Step::End, 0.2},
                   {Step::Begin, 0.25},
                   {Step::End, 0.3},
                   {Step::End, 0.9},
                   {Step::Begin, 1.25}},
                  {{1, 0.05}}}),
    CaseName());

struct TextCase : NamedCase {
    std::optional<FrameRate> rate;
    const char* text;
};

class FrameRateTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FrameRateTextTest, TwoLines)
{
    EXPECT_EQ(FrameRateText(GetParam().rate), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, FrameRateTextTest,
    ::testing::Values(TextCase{{"BeforeTheFirstReading"}, std::nullopt, "FPS: --\nLoad: --"},
                      TextCase{{"OneDecimalEach"}, FrameRate{20, 0.042}, "FPS: 20.0\nLoad: 4.2%"},
                      TextCase{{"Rounded"}, FrameRate{59.96, 0.12345}, "FPS: 60.0\nLoad: 12.3%"},
                      TextCase{{"FullLoad"}, FrameRate{3.3333, 1}, "FPS: 3.3\nLoad: 100.0%"},
                      TextCase{{"Idle"}, FrameRate{0.2, 0}, "FPS: 0.2\nLoad: 0.0%"}),
    CaseName());

} // namespace
