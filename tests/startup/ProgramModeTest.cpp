// The start-up every mode shares, with a mode that records what it is asked
// to do: a refusal ends it before anything else, the frame rate's missing
// font before Mesa starts, and the mode runs while Mesa's start-up is under
// way, its status the program's. Run with a font configuration that has no
// fonts at all (tests/gui/no-fonts.conf).

#include "ProgramMode.h"
#include "NamedCase.h"
#include "OpenGLStartup.h"
#include "PixelFormatRequest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class RecordingMode : public CProgramMode {
public:
    RecordingMode(const ProgramOptions& options, std::optional<int> refusal, int status)
        : CProgramMode(options, false), refusal(refusal), status(status)
    {
    }

    std::vector<std::string> steps;

protected:
    std::optional<int> Open() override
    {
        steps.push_back("Open");
        return refusal;
    }

    int Run() override
    {
        std::optional<ProbedPixelFormat> probed;
        const bool starting = COpenGLStartup::Take(ViewPixelFormatRequest().cDepthBits, &probed);
        steps.push_back(starting ? "Run while Mesa starts" : "Run with Mesa not started");
        return status;
    }

private:
    const std::optional<int> refusal;
    const int status;
};

struct Case : NamedCase {
    bool fps;
    std::optional<int> refusal;
    int runStatus;
    int status;
    std::vector<std::string> steps;
    // Whether one "zenthar: " line is on stderr.
    bool faultLine;
};

class ProgramModeTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProgramModeTest, StartsInOrderAndEndsWithTheStatus)
{
    const Case& c = GetParam();
    ProgramOptions options;
    options.fps = c.fps;
    RecordingMode mode(options, c.refusal, c.runStatus);

    ::testing::internal::CaptureStderr();
    const int status = mode.Start();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, c.status);
    EXPECT_EQ(mode.steps, c.steps);
    if (c.faultLine) {
        EXPECT_EQ(err.rfind("zenthar: ", 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    } else {
        EXPECT_EQ(err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ProgramModeTest,
    ::testing::Values(Case{"RunsWhileMesaStarts",
                           false,
                           std::nullopt,
                           0,
                           0,
                           {"Open", "Run while Mesa starts"},
                           false},
                      Case{"RunsStatusIsTheProgramsStatus",
                           false,
                           std::nullopt,
                           1,
                           1,
                           {"Open", "Run while Mesa starts"},
                           false},
                      // The mode wrote its own line; nothing more comes.
                      Case{"RefusalEndsBeforeAnythingElse", true, 2, 0, 2, {"Open"}, false},
                      Case{"NoFontEndsBeforeMesaStarts", true, std::nullopt, 0, 1, {"Open"}, true}),
    CaseName());

} // namespace
