// Background mode on real compositors. On a headless sway, which has the
// layer shell, the scene must show on every output, as grim photographs it,
// under windows, on outputs that come later and at a new mode's size, one
// frame of it and no trail; each stop signal must end the program with
// status 0. Also when the program gets its connection as a lock screen's
// plug-in host gives it, an inherited socket that WAYLAND_SOCKET names: then
// the scene only on the outputs asked for. Weston has no layer shell: the
// program must say so, in background and overlay mode alike, in one line
// that names the mode and --fullscreen, with status 1.

#include "ChildProcess.h"
#include "NamedCase.h"
#include "PrivateDisplay.h"
#include "SceneChecks.h"
#include "StopCases.h"
#include "SwaySession.h"
#include "TempDir.h"
#include "WestonServer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>
#include <thread>

using namespace std::chrono_literals;

namespace {

int LineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The frames the program can have shown since start: one at once, then at
// most one a tick of the view's timer (50 ms unless --delay says), and a
// few to spare.
int FramesSince(std::chrono::steady_clock::time_point start,
                std::chrono::milliseconds period = 50ms)
{
    return static_cast<int>((std::chrono::steady_clock::now() - start) / period) + 5;
}

// The last frame before the first quad comes loose.
constexpr int kLastWholeFrame = 51;
// Pixels of a photograph of the frozen scene that may differ from the
// frame rendered offscreen.
constexpr int kMostUnlike = 0;

class SwayBackgroundGuiTest : public SwaySession {};

class SwayStopGuiTest : public SwayBackgroundGuiTest,
                        public ::testing::WithParamInterface<StopCase> {};

TEST_P(SwayStopGuiTest, SceneOnTheOutputUntilAStopSignalEndsItWithStatusZero)
{
    // Nothing of ours before the program starts.
    ASSERT_LT(Grab().Count(IsSphereColour), kLeastSpherePixels);
    const std::unique_ptr<ChildProcess> zenthar = Zenthar({"--background"});
    ASSERT_NE(zenthar, nullptr);
    EXPECT_TRUE(SphereShown(30s)) << zenthar->Stderr();
    ASSERT_TRUE(zenthar->Running()) << zenthar->Stderr();

    // Still moving: two pictures a while apart differ.
    const ScreenImage before = Grab();
    std::this_thread::sleep_for(500ms);
    const ScreenImage after = Grab();
    EXPECT_NE(before.rgb, after.rgb);

    ASSERT_NO_FATAL_FAILURE(SendStops(*zenthar, GetParam()));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
    EXPECT_EQ(zenthar->Stderr(), "");
    // The surface went with the program.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (Grab().Count(IsSphereColour) >= kLeastSpherePixels)
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the scene stayed on the output";
}

// White text in the bottom left corner of the output, as in the other modes.
TEST_F(SwayBackgroundGuiTest, FpsShowsTheFrameRateInTheBottomLeftCorner)
{
    // The tests' own fonts configuration, as every other program under test
    // gets: Debian's rules make fontconfig leak, which the sanitizer build
    // would report. In the folder, where the compositor's user can read it.
    const std::string fonts = home + "/fonts.conf";
    std::filesystem::copy_file(ZENTHAR_TEST_FONTS_CONF, fonts);
    chmod(fonts.c_str(), 0644);
    const std::unique_ptr<ChildProcess> zenthar =
        Run({"env", "FONTCONFIG_FILE=" + fonts, program, "--background", "--fps"});
    ASSERT_NE(zenthar, nullptr);
    EXPECT_TRUE(SphereShown(30s)) << zenthar->Stderr();
    const auto whiteInCorner = [](const ScreenImage& image) {
        int white = 0;
        if (image.rgb.empty())
            return white;
        for (int y = SwayServer::kHeight - 48; y < SwayServer::kHeight; ++y) {
            for (int x = 0; x < 120; ++x) {
                const std::uint8_t* p = &image.rgb[3 * (std::size_t(y) * SwayServer::kWidth + x)];
                white += p[0] > 220 && p[1] > 220 && p[2] > 220;
            }
        }
        return white;
    };
    int white = 0;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while ((white = whiteInCorner(Grab())) <= 50 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(200ms);
    EXPECT_GT(white, 50) << "white text in the corner; stderr: " << zenthar->Stderr();
    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
}

// The frame-rate text has the same size on screen on every output: on one at
// scale 2 twice the device pixels of one at scale 1. In the system's own
// fonts.
TEST_F(SwayBackgroundGuiTest, TheFrameRateTextHasTwiceThePixelsAtScaleTwo)
{
    ASSERT_NO_FATAL_FAILURE(AddSecondOutput());
    const std::unique_ptr<ChildProcess> zenthar =
        Run({"env", "QT_LOGGING_RULES=zenthar.view.debug=true", program, "--background", "--fps"});
    ASSERT_NE(zenthar, nullptr);
    // A reading with figures on both outputs: the dashes before the first
    // one are of another height.
    static const std::regex reading("frame rate: FPS: [0-9]");
    const auto readings = [&] {
        const std::string err = zenthar->Stderr();
        return std::distance(std::sregex_iterator(err.begin(), err.end(), reading),
                             std::sregex_iterator());
    };
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (zenthar->Running() && readings() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    ASSERT_GE(readings(), 2) << "no reading on both outputs";
    // On the screen by the next frame.
    std::this_thread::sleep_for(200ms);
    const int single = FrameRateTextHeight(Grab("HEADLESS-1"));
    const int twice = FrameRateTextHeight(Grab("HEADLESS-2", kSecondWidth, kSecondHeight));
    ASSERT_GT(single, 0) << "no text at scale 1";
    // Rounded to whole pixels twice, a pixel or two either way.
    EXPECT_NEAR(twice, 2 * single, 3) << "at scale 1: " << single;
    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0);
}

// A second output, at scale 2, gets a scene of its own.
TEST_F(SwayBackgroundGuiTest, EveryOutputShowsTheScene)
{
    ASSERT_NO_FATAL_FAILURE(AddSecondOutput());

    const std::unique_ptr<ChildProcess> zenthar = Zenthar({"--background"});
    ASSERT_NE(zenthar, nullptr);
    EXPECT_TRUE(SphereShown(30s, "HEADLESS-1")) << zenthar->Stderr();
    EXPECT_TRUE(SphereShown(30s, "HEADLESS-2", kSecondWidth, kSecondHeight)) << zenthar->Stderr();
    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
}

// The scene is the background: windows cover it. One window opens before
// the program and one after, on outputs of two sizes; each keeps its white
// frame whole while the scene fills the rest of its output, which it would
// cover from any layer above the windows.
TEST_F(SwayBackgroundGuiTest, WindowsCoverTheSceneOnOutputsOfTwoSizes)
{
    ASSERT_EQ(Command({"create_output"}), 0);
    ASSERT_EQ(Command({"output", "HEADLESS-2", "mode", "1024x768", "scale", "1"}), 0);
    const struct {
        std::string name;
        int width;
        int height;
    } outputs[] = {{"HEADLESS-1", 800, 600}, {"HEADLESS-2", 1024, 768}};
    std::unique_ptr<ChildProcess> windows[2];
    WindowRect boxes[2];
    windows[0] = OpenWindow(outputs[0].name, outputs[0].width, outputs[0].height, &boxes[0]);
    ASSERT_NE(windows[0], nullptr) << "no weston-simple-shm window";
    const std::unique_ptr<ChildProcess> zenthar = Zenthar({"--background"});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(SphereShown(30s, outputs[1].name, outputs[1].width, outputs[1].height))
        << zenthar->Stderr();
    windows[1] = OpenWindow(outputs[1].name, outputs[1].width, outputs[1].height, &boxes[1]);
    ASSERT_NE(windows[1], nullptr) << "no weston-simple-shm window over the scene";

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(outputs[i].name);
        const int width = outputs[i].width;
        const int height = outputs[i].height;
        const WindowRect& box = boxes[i];
        // The sphere's orbit takes it behind the window at times: pictures
        // until one shows it beside the window.
        ScreenImage shot;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (CountOutside(shot = Grab(outputs[i].name, width, height), box, IsSphereColour) <=
                   kLeastSpherePixels &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(100ms);
        EXPECT_GT(CountOutside(shot, box, IsSphereColour), kLeastSpherePixels)
            << "the sphere beside the window";
        EXPECT_GT(CountOutside(shot, box, IsSceneBlack),
                  (width * height - box.width * box.height) / 2)
            << "the scene's ground round the window";
        EXPECT_GE(CountInside(shot, box, IsPureWhite), kWindowFrame * 95 / 100)
            << "the window's white frame over the scene";
        EXPECT_TRUE(windows[i]->Running());
    }
    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
}

// An output that comes while the program runs gets a scene of its own, the
// same scene, lit alike.
TEST_F(SwayBackgroundGuiTest, OutputAddedWhileItRunsGetsTheScene)
{
    const std::unique_ptr<ChildProcess> zenthar = Zenthar({"--background"});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(SphereShown(30s)) << zenthar->Stderr();

    const auto added = std::chrono::steady_clock::now();
    ASSERT_EQ(Command({"create_output"}), 0);
    ASSERT_EQ(Command({"output", "HEADLESS-2", "mode", "640x480"}), 0);
    ASSERT_TRUE(SphereShown(20s, "HEADLESS-2", 640, 480)) << zenthar->Stderr();
    // A frame of it as rendered offscreen. Early, while its quads are all on
    // the sphere, the scene beside it does not change its course.
    ASSERT_TRUE(zenthar->Signal(SIGSTOP));
    std::this_thread::sleep_for(300ms);
    const ScreenImage shot = Grab("HEADLESS-2", 640, 480);
    zenthar->Signal(SIGCONT);
    std::string error;
    const std::optional<MatchedFrame> frame = MostLikeFrame(shot, FramesSince(added), &error);
    ASSERT_TRUE(frame.has_value()) << error;
    EXPECT_LE(frame->unlike, kMostUnlike) << "frame " << frame->number << " on HEADLESS-2";
    EXPECT_TRUE(StillMoving("HEADLESS-1", SwayServer::kWidth, SwayServer::kHeight));

    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
    EXPECT_EQ(zenthar->Stderr(), "");
}

// A new mode of the output gives the surface a new size: the scene fills
// all of it, drawn for that size, the sphere on its middle row.
TEST_F(SwayBackgroundGuiTest, ModeChangeRedrawsTheSceneAtTheNewSize)
{
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<ChildProcess> zenthar = Zenthar({"--background"});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(SphereShown(30s)) << zenthar->Stderr();
    ASSERT_EQ(Command({"output", "HEADLESS-1", "mode", "1024x768"}), 0);

    const int width = 1024;
    const int height = 768;
    // Where the old size left off: sway's grey until the scene is there.
    const WindowRect old{0, 0, SwayServer::kWidth, SwayServer::kHeight};
    const int added = width * height - old.width * old.height;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    ScreenImage shot;
    while (CountOutside(shot = Grab("HEADLESS-1", width, height), old, IsSceneBlack) <
               added * 9 / 10 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    ASSERT_GE(CountOutside(shot, old, IsSceneBlack), added * 9 / 10)
        << "the scene's ground where the output grew; stderr: " << zenthar->Stderr();

    ASSERT_TRUE(zenthar->Signal(SIGSTOP));
    std::this_thread::sleep_for(300ms);
    shot = Grab("HEADLESS-1", width, height);
    zenthar->Signal(SIGCONT);
    ASSERT_FALSE(shot.rgb.empty());
    const ColouredArea sphere = FindColoured(shot);
    EXPECT_TRUE(OneFrameOfTheWholeSphere(sphere));
    EXPECT_NEAR(sphere.top + sphere.bottom, height, 4) << "the sphere on the middle row";
    std::string error;
    const std::optional<MatchedFrame> frame = MostLikeFrame(shot, FramesSince(start), &error);
    ASSERT_TRUE(frame.has_value()) << error;
    EXPECT_LE(frame->unlike, kMostUnlike) << "frame " << frame->number << " at 1024 x 768";

    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
}

// Frames redraw only what changes, so a part left out of a frame's clear,
// its copy into the buffer or the damage it reports stays on the output as
// a trail. Frozen and photographed, the output must show one frame of the
// scene, as rendered offscreen, and nothing of the scene's colours where
// that frame draws nothing. The X11 criterion too while the sphere is
// whole: one frame's picture of it is about round and filled.
struct TrailCase : NamedCase {
    std::chrono::milliseconds running;
    // The view's timer period, --delay.
    std::chrono::milliseconds period;
    // The frames it may be frozen in.
    int first;
    int last;
};

class SwayTrailGuiTest : public SwaySession, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(SwayTrailGuiTest, OnlyTheCurrentFrameIsOnTheOutput)
{
    const TrailCase& c = GetParam();
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<ChildProcess> zenthar = Zenthar(
        {"--background", "--delay", std::to_string(std::chrono::microseconds(c.period).count())});
    ASSERT_NE(zenthar, nullptr);
    ASSERT_TRUE(SphereShown(30s)) << zenthar->Stderr();
    std::this_thread::sleep_for(c.running);
    ASSERT_TRUE(zenthar->Signal(SIGSTOP));
    // What the program sent before it stopped reaches the output.
    std::this_thread::sleep_for(300ms);
    const ScreenImage shot = Grab();
    zenthar->Signal(SIGCONT);
    ASSERT_FALSE(shot.rgb.empty());

    std::string error;
    const std::optional<MatchedFrame> frame =
        MostLikeFrame(shot, FramesSince(start, c.period), &error);
    ASSERT_TRUE(frame.has_value()) << error;
    EXPECT_GE(frame->number, c.first);
    EXPECT_LE(frame->number, c.last);
    EXPECT_EQ(frame->stray, 0) << "frame " << frame->number;
    EXPECT_LE(frame->unlike, kMostUnlike) << "frame " << frame->number;
    if (c.last <= kLastWholeFrame) {
        EXPECT_TRUE(OneFrameOfTheWholeSphere(FindColoured(shot)));
    }

    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
}

// Quads come loose from frame 52 on, one every 10 frames; some 200 frames
// on, the first ones are far enough from the sphere to be boxes of their
// own in a frame's region.
INSTANTIATE_TEST_SUITE_P(
    Moments, SwayTrailGuiTest,
    ::testing::Values(TrailCase{{"SphereWhole"}, 1500ms, 50ms, 2, kLastWholeFrame},
                      TrailCase{{"QuadsLoose"}, 5s, 50ms, kLastWholeFrame + 20, 400},
                      TrailCase{{"QuadsFar"}, 5s, 20ms, 150, 600}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(Signals, SwayStopGuiTest, StopCases(), CaseName());

// The program as a lock screen's plug-in host starts it: on a connection
// made for it, which it inherits and WAYLAND_SOCKET names, with
// SWAYLOCK_PLUGIN_OUTPUT_NAME naming the one output to draw on, which wins
// over --output.
struct SocketCase : NamedCase {
    std::vector<std::string> options;
    std::optional<std::string> lockScreenOutput;
    // Of HEADLESS-1 and HEADLESS-2, those that show the scene.
    std::vector<std::string> shownOn;
};

class SwaySocketGuiTest : public SwayBackgroundGuiTest,
                          public ::testing::WithParamInterface<SocketCase> {
protected:
    // The program with the case's options and output name, on a connection
    // of its own; null when either cannot be had.
    std::unique_ptr<ChildProcess> RunOnSocket()
    {
        const int fd = Connect();
        if (fd < 0) {
            ADD_FAILURE() << "cannot connect to sway's socket: " << std::strerror(errno);
            return nullptr;
        }
        std::vector<std::string> argv{"env"};
        if (GetParam().lockScreenOutput)
            argv.push_back("SWAYLOCK_PLUGIN_OUTPUT_NAME=" + *GetParam().lockScreenOutput);
        argv.insert(argv.end(), {program, "--background"});
        argv.insert(argv.end(), GetParam().options.begin(), GetParam().options.end());
        std::unique_ptr<ChildProcess> zenthar = Run(argv, fd);
        // The program's copy alone keeps the connection: it goes with the
        // program.
        close(fd);
        return zenthar;
    }
};

TEST_P(SwaySocketGuiTest, SceneOnlyOnTheOutputsAskedForUntilSigtermEndsItWithStatusZero)
{
    ASSERT_NO_FATAL_FAILURE(AddSecondOutput());
    const std::unique_ptr<ChildProcess> zenthar = RunOnSocket();
    ASSERT_NE(zenthar, nullptr);

    const std::vector<std::string>& shownOn = GetParam().shownOn;
    const auto shown = [&](const std::string& output) {
        return std::find(shownOn.begin(), shownOn.end(), output) != shownOn.end();
    };
    const auto size = [](const std::string& output) {
        return output == "HEADLESS-2" ? std::pair(kSecondWidth, kSecondHeight)
                                      : std::pair(SwayServer::kWidth, SwayServer::kHeight);
    };
    for (const std::string& output : shownOn) {
        const auto [width, height] = size(output);
        EXPECT_TRUE(SphereShown(30s, output, width, height))
            << "no scene on " << output << "; stderr: " << zenthar->Stderr();
        ASSERT_TRUE(zenthar->Running()) << zenthar->Stderr();
    }
    // The program makes every surface at once: by now, one on an output not
    // asked for would show.
    for (int look = 0; look < 3; ++look) {
        for (const char* output : {"HEADLESS-1", "HEADLESS-2"}) {
            if (shown(output))
                continue;
            const auto [width, height] = size(output);
            const ScreenImage image = Grab(output, width, height);
            ASSERT_FALSE(image.rgb.empty()) << "grim could not photograph " << output;
            EXPECT_LT(image.Count(IsSphereColour), kLeastSpherePixels) << "a scene on " << output;
        }
        std::this_thread::sleep_for(200ms);
    }

    ASSERT_TRUE(zenthar->Signal(SIGTERM)) << zenthar->Stderr();
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
    EXPECT_EQ(zenthar->Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SwaySocketGuiTest,
    ::testing::Values(
        SocketCase{{"Every"}, {}, std::nullopt, {"HEADLESS-1", "HEADLESS-2"}},
        SocketCase{{"OutputOption"}, {"--output", "HEADLESS-2"}, std::nullopt, {"HEADLESS-2"}},
        SocketCase{{"LockScreenOutput"}, {}, "HEADLESS-2", {"HEADLESS-2"}},
        SocketCase{{"LockScreenOutputOverOutputOption"},
                   {"--output", "HEADLESS-1"},
                   "HEADLESS-2",
                   {"HEADLESS-2"}}),
    CaseName());

// An output asked for that sway does not have: one line that names it, and
// status 1.
class SwayMissingOutputGuiTest : public SwaySocketGuiTest {};

TEST_P(SwayMissingOutputGuiTest, OneLineNamingTheOutputWithStatusOne)
{
    const std::unique_ptr<ChildProcess> zenthar = RunOnSocket();
    ASSERT_NE(zenthar, nullptr);
    EXPECT_EQ(zenthar->Wait(20s), 1);
    const std::string complaint = zenthar->Stderr();
    EXPECT_EQ(LineCount(complaint), 1) << complaint;
    EXPECT_NE(complaint.find("NOSUCH"), std::string::npos) << complaint;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, SwayMissingOutputGuiTest,
    ::testing::Values(SocketCase{{"OutputOption"}, {"--output", "NOSUCH"}, std::nullopt, {}},
                      SocketCase{{"LockScreenOutput"}, {}, "NOSUCH", {}}),
    CaseName());

TEST(WestonBackgroundGuiTest, CompositorWithoutLayerShellNamesFullScreenWithStatusOne)
{
    std::string error;
    const std::unique_ptr<PrivateDisplay> display = PrivateDisplay::Start(DisplayKind::X11, &error);
    ASSERT_NE(display, nullptr) << error;
    TempDir runtimeDir("zenthar-weston");
    chmod(runtimeDir.Path().c_str(), 0700);
    const std::unique_ptr<WestonServer> weston =
        WestonServer::Start(display->Name(), runtimeDir.Path(), &error);
    ASSERT_NE(weston, nullptr) << error;

    // Both modes need the layer shell; the complaint names the one asked for.
    for (const char* mode : {"--background", "--overlay"}) {
        SCOPED_TRACE(mode);
        const std::unique_ptr<ChildProcess> zenthar =
            ChildProcess::Start({ZENTHAR_EXECUTABLE, mode}, {{"XDG_RUNTIME_DIR", runtimeDir.Path()},
                                                             {"WAYLAND_DISPLAY", weston->Socket()},
                                                             {"WAYLAND_SOCKET", std::nullopt}});
        ASSERT_NE(zenthar, nullptr);
        EXPECT_EQ(zenthar->Wait(20s), 1);
        const std::string complaint = zenthar->Stderr();
        EXPECT_EQ(LineCount(complaint), 1) << complaint;
        EXPECT_NE(complaint.find("layer shell"), std::string::npos) << complaint;
        EXPECT_NE(complaint.find(mode), std::string::npos) << complaint;
        EXPECT_NE(complaint.find("--fullscreen"), std::string::npos) << complaint;
    }
}

TEST(NoCompositorBackgroundGuiTest, NoWaylandDisplayIsOneLineWithStatusOne)
{
    TempDir runtimeDir("zenthar-nowayland");
    for (const std::optional<std::string>& name :
         {std::optional<std::string>(), std::optional<std::string>("zenthar-absent")}) {
        const std::unique_ptr<ChildProcess> zenthar = ChildProcess::Start(
            {ZENTHAR_EXECUTABLE, "--background"}, {{"XDG_RUNTIME_DIR", runtimeDir.Path()},
                                                   {"WAYLAND_DISPLAY", name},
                                                   {"WAYLAND_SOCKET", std::nullopt}});
        ASSERT_NE(zenthar, nullptr);
        EXPECT_EQ(zenthar->Wait(20s), 1);
        EXPECT_EQ(LineCount(zenthar->Stderr()), 1) << zenthar->Stderr();
        EXPECT_NE(zenthar->Stderr().find("Wayland"), std::string::npos) << zenthar->Stderr();
    }
}

} // namespace
