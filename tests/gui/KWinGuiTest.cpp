// Background mode on a headless KWin, which has the layer shell and
// fractional scales. KWin lets no client photograph its outputs: what the
// program traces about its surfaces, and what it says on the wire
// (WAYLAND_DEBUG), is what the test reads. Each output's surface must be
// configured to the output's size in device pixels, also at a fractional
// scale, where a logical size the scale does not divide rounds half a pixel
// up; there the buffer must be shown at the output's logical size through
// the viewport, not 1.5 times as large and cropped; and the compositor must
// go on showing frames of that size until a stop signal ends the program
// with status 0. The frame-rate text grows by the fractional scale.

#include "ChildProcess.h"
#include "KWinServer.h"
#include "NamedCase.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr const char* kTracePrefix = "zenthar.wayland: ";

// What the trace says of one output's surface: its last configured size and
// the frames shown since.
struct SurfaceTrace {
    std::string size;
    int framesAtSize = 0;
};

std::map<std::string, SurfaceTrace> ReadTrace(const std::string& text)
{
    std::map<std::string, SurfaceTrace> surfaces;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kTracePrefix, 0) != 0)
            continue;
        const std::string rest = line.substr(std::string(kTracePrefix).size());
        const std::size_t colon = rest.find(": ");
        if (colon == std::string::npos)
            continue;
        SurfaceTrace& surface = surfaces[rest.substr(0, colon)];
        const std::string event = rest.substr(colon + 2);
        std::istringstream words(event);
        std::string word;
        words >> word;
        if (word == "configured") {
            words >> surface.size;
            surface.framesAtSize = 0;
        } else if (event == "frame shown") {
            ++surface.framesAtSize;
        }
    }
    return surfaces;
}

// libwayland's account of a message, under WAYLAND_DEBUG: "[12345.678] ...".
const std::regex kWireLine(R"(^\[ *[0-9]+\.[0-9]+\].*)");

// Lines of text that are not the wire's, and of those the ones that are not
// the trace's either.
std::string Unwired(const std::string& text, bool traced = true)
{
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (!std::regex_match(line, kWireLine) && (traced || line.rfind(kTracePrefix, 0) != 0))
            kept += line + "\n";
    }
    return kept;
}

// The sizes each viewport was last given, "WxH", by viewport.
std::map<std::string, std::string> ViewportDestinations(const std::string& text)
{
    const std::regex request(
        R"(-> (wp_viewport@[0-9]+)\.set_destination\((-?[0-9]+), (-?[0-9]+)\))");
    std::map<std::string, std::string> destinations;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, request))
            destinations[match[1]] = match[2].str() + "x" + match[3].str();
    }
    return destinations;
}

struct ScaleCase : NamedCase {
    double scale = 1;
    int width = 800;
    int height = 600;
    // Each output's size in device pixels.
    const char* deviceSize = "";
    // Whether each buffer must go through a viewport (to the logical size).
    bool viewport = false;
};

class KWinBackgroundGuiTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(KWinBackgroundGuiTest, EveryOutputShowsFramesOfItsDevicePixelsUntilAStopSignal)
{
    TempDir folder("zenthar-kwin");
    KWinServer::Outputs outputs;
    outputs.count = 2;
    outputs.scale = GetParam().scale;
    outputs.width = GetParam().width;
    outputs.height = GetParam().height;
    std::string error;
    const std::unique_ptr<KWinServer> kwin = KWinServer::Start(folder.Path(), outputs, &error);
    ASSERT_NE(kwin, nullptr) << error;

    const ChildProcess::Environment environment{{"XDG_RUNTIME_DIR", kwin->RuntimeDir()},
                                                {"WAYLAND_DISPLAY", kwin->Socket()},
                                                {"WAYLAND_SOCKET", std::nullopt},
                                                {"DISPLAY", std::nullopt},
                                                {"QT_LOGGING_RULES", "zenthar.wayland.debug=true"},
                                                {"WAYLAND_DEBUG", "client"}};
    const std::unique_ptr<ChildProcess> zenthar =
        ChildProcess::Start({ZENTHAR_EXECUTABLE, "--background"}, environment);
    ASSERT_NE(zenthar, nullptr);

    // Enough frames that the compositor is plainly taking them one after
    // another, not just the first.
    constexpr int kFrames = 10;
    const auto shown = [&] {
        const std::map<std::string, SurfaceTrace> surfaces = ReadTrace(zenthar->Stderr());
        for (int i = 0; i < outputs.count; ++i) {
            const auto surface = surfaces.find(KWinServer::OutputName(i));
            if (surface == surfaces.end() || surface->second.size != GetParam().deviceSize ||
                surface->second.framesAtSize < kFrames)
                return false;
        }
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!shown() && zenthar->Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(shown()) << "each output's surface configured " << GetParam().deviceSize << " and "
                         << kFrames << " frames shown at that size; stderr:\n"
                         << Unwired(zenthar->Stderr());

    ASSERT_TRUE(zenthar->Signal(SIGTERM)) << Unwired(zenthar->Stderr());
    EXPECT_EQ(zenthar->Wait(10s), 0) << Unwired(zenthar->Stderr());
    EXPECT_EQ(Unwired(zenthar->Stderr(), false), "");

    const std::string logical =
        std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    const std::map<std::string, std::string> viewports = ViewportDestinations(zenthar->Stderr());
    if (GetParam().viewport) {
        EXPECT_EQ(viewports.size(), std::size_t(outputs.count)) << "a viewport on each output";
    }
    for (const auto& [viewport, size] : viewports)
        EXPECT_EQ(size, logical) << viewport << ": the buffer shown at the logical size";
}

INSTANTIATE_TEST_SUITE_P(
    Scales, KWinBackgroundGuiTest,
    ::testing::Values(ScaleCase{{"Whole"}, 1, 800, 600, "800x600"},
                      ScaleCase{{"Fractional"}, 1.5, 800, 600, "1200x900", true},
                      ScaleCase{
                          {"FractionalOddSizeRoundsHalfUp"}, 1.5, 801, 601, "1202x902", true}),
    CaseName());

// KWin gives each surface the output's fractional scale: the frame-rate text
// grows by it on every output, as it would be shown at the same size on a
// screen at scale 1 (KWin lets no client photograph, so the view's trace
// says what size it drew the text at).
TEST(KWinFrameRateGuiTest, TheTextFollowsTheFractionalScaleOnEveryOutput)
{
    TempDir folder("zenthar-kwin");
    KWinServer::Outputs outputs;
    outputs.count = 2;
    outputs.scale = 1.5;
    std::string error;
    const std::unique_ptr<KWinServer> kwin = KWinServer::Start(folder.Path(), outputs, &error);
    ASSERT_NE(kwin, nullptr) << error;
    const std::unique_ptr<ChildProcess> zenthar =
        ChildProcess::Start({ZENTHAR_EXECUTABLE, "--background", "--fps"},
                            {{"XDG_RUNTIME_DIR", kwin->RuntimeDir()},
                             {"WAYLAND_DISPLAY", kwin->Socket()},
                             {"WAYLAND_SOCKET", std::nullopt},
                             {"DISPLAY", std::nullopt},
                             {"QT_LOGGING_RULES", "zenthar.view.debug=true"}});
    ASSERT_NE(zenthar, nullptr);
    // 14 pixels at scale 1.
    const std::string sized = "zenthar.view: frame-rate text at 21 pixels\n";
    const auto both = [&] {
        const std::string err = zenthar->Stderr();
        const std::size_t first = err.find(sized);
        return first != std::string::npos && err.find(sized, first + 1) != std::string::npos;
    };
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!both() && zenthar->Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(both()) << "the text at 21 pixels on both outputs; stderr:\n"
                        << Unwired(zenthar->Stderr());
    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0);
}

} // namespace
