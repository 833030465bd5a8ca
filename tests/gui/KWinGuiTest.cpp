// Background mode on a headless KWin, which has the layer shell and
// fractional scales. KWin lets no client photograph its outputs: what the
// program traces about its surfaces is what the test reads. Each output's
// surface must be configured to the output's size in device pixels, also at
// a fractional scale, and the compositor must go on showing frames of that
// size until a stop signal ends the program with status 0.

#include "ChildProcess.h"
#include "KWinServer.h"
#include "NamedCase.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <map>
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

// Lines of text that are not the trace's.
std::string Untraced(const std::string& text)
{
    std::istringstream lines(text);
    std::string untraced;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(kTracePrefix, 0) != 0)
            untraced += line + "\n";
    }
    return untraced;
}

struct ScaleCase : NamedCase {
    double scale = 1;
    // Each output's size in device pixels, for outputs of 800 x 600 logical
    // pixels.
    const char* deviceSize = "";
};

class KWinBackgroundGuiTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(KWinBackgroundGuiTest, EveryOutputShowsFramesOfItsDevicePixelsUntilAStopSignal)
{
    TempDir folder("zenthar-kwin");
    KWinServer::Outputs outputs;
    outputs.count = 2;
    outputs.scale = GetParam().scale;
    std::string error;
    const std::unique_ptr<KWinServer> kwin = KWinServer::Start(folder.Path(), outputs, &error);
    ASSERT_NE(kwin, nullptr) << error;

    const ChildProcess::Environment environment{{"XDG_RUNTIME_DIR", kwin->RuntimeDir()},
                                                {"WAYLAND_DISPLAY", kwin->Socket()},
                                                {"WAYLAND_SOCKET", std::nullopt},
                                                {"DISPLAY", std::nullopt},
                                                {"QT_LOGGING_RULES", "zenthar.wayland.debug=true"}};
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
                         << zenthar->Stderr();

    ASSERT_TRUE(zenthar->Signal(SIGTERM)) << zenthar->Stderr();
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
    EXPECT_EQ(Untraced(zenthar->Stderr()), "");
}

INSTANTIATE_TEST_SUITE_P(Scales, KWinBackgroundGuiTest,
                         ::testing::Values(ScaleCase{{"Whole"}, 1, "800x600"},
                                           ScaleCase{{"Fractional"}, 1.5, "1200x900"}),
                         CaseName());

} // namespace
