// Background mode on real compositors. On a headless sway, which has the
// layer shell, the scene must show on the output, as grim photographs it,
// and each stop signal must end the program with status 0; also when the
// program gets its connection as a lock screen's plug-in host gives it, an
// inherited socket that WAYLAND_SOCKET names, and only on the outputs asked
// for. sway refuses to run as root: under root, sway, the program and grim
// all run as the user nobody, with a home and a runtime directory of their
// own in the test's folder. Weston has no layer shell: the program must say
// so, in background and overlay mode alike, in one line that names the mode
// and --fullscreen, with status 1.

#include "ChildProcess.h"
#include "NamedCase.h"
#include "PrivateDisplay.h"
#include "SuppressionCopies.h"
#include "SwayServer.h"
#include "TempDir.h"
#include "WestonServer.h"
#include "XScreen.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The pixels of a binary PPM (P6, maxval 255) as grim writes it; empty when
// the file is not one.
ScreenImage ReadPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxval = 0;
    in >> magic >> width >> height >> maxval;
    in.get();
    ScreenImage image;
    if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0)
        return image;
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
    if (in.gcount() != static_cast<std::streamsize>(image.rgb.size()))
        image.rgb.clear();
    return image;
}

int LineCount(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class SwayBackgroundGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = folder.File("home");
        runtimeDir = folder.File("run");
        std::filesystem::create_directory(home);
        std::filesystem::create_directory(runtimeDir);
        chmod(runtimeDir.c_str(), 0700);
        chmod(folder.Path().c_str(), 0755);
        // The user may not reach the build tree: the program goes into the
        // folder, with zenthar-window beside it as it expects.
        const std::filesystem::path built(ZENTHAR_EXECUTABLE);
        program = home + "/zenthar";
        for (const char* name : {"zenthar", "zenthar-window"})
            std::filesystem::copy_file(built.parent_path() / name, home + "/" + name);
        emptyRuntimeDir = home + "/run-without-sway";
        std::filesystem::create_directory(emptyRuntimeDir);
        chmod(emptyRuntimeDir.c_str(), 0700);
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr) << "no user nobody to run sway as";
            asUser = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                      "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"};
            for (const std::string& dir : {home, runtimeDir}) {
                for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
                    ASSERT_EQ(chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
                ASSERT_EQ(chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            }
        }
        std::string error;
        sway = SwayServer::Start(asUser, home, runtimeDir, &error);
        ASSERT_NE(sway, nullptr) << error;
        // Ready once its output can be photographed.
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (Grab().rgb.empty()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << "grim could not photograph sway's output";
            std::this_thread::sleep_for(100ms);
        }
    }

    // argv as the compositor's user, on the compositor: by its socket's
    // name, or on the connection socketFd when given, which WAYLAND_SOCKET
    // then names. Its runtime directory then has no socket: a program that
    // went by name would find no sway.
    std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& argv, int socketFd = -1)
    {
        std::vector<std::string> full = asUser;
        full.insert(full.end(), {"env", "HOME=" + home});
        full.insert(full.end(), argv.begin(), argv.end());
        ChildProcess::Environment environment{{"XDG_RUNTIME_DIR", runtimeDir},
                                              {"WAYLAND_DISPLAY", sway->Socket()},
                                              {"WAYLAND_SOCKET", std::nullopt},
                                              {"SWAYLOCK_PLUGIN_OUTPUT_NAME", std::nullopt},
                                              {"DISPLAY", std::nullopt}};
        if (socketFd >= 0) {
            environment["XDG_RUNTIME_DIR"] = emptyRuntimeDir;
            environment["WAYLAND_DISPLAY"] = std::nullopt;
            environment["WAYLAND_SOCKET"] = std::to_string(socketFd);
        }
        CopySuppressionsFor(&environment, folder.Path());
        return ChildProcess::Start(full, environment, socketFd);
    }

    // A connection to sway of the test's own, as a lock screen's plug-in
    // host makes one for each program it starts. Close-on-exec: it reaches
    // only the child that Run gives it to. -1, with errno, when that fails.
    int Connect()
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = runtimeDir + "/" + sway->Socket();
        if (path.size() >= sizeof(address.sun_path)) {
            errno = ENAMETOOLONG;
            return -1;
        }
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            const int error = errno;
            close(fd);
            errno = error;
            return -1;
        }
        return fd;
    }

    // A second output, HEADLESS-2, of kSecondWidth x kSecondHeight device
    // pixels at scale 2, once grim can photograph it.
    void AddSecondOutput()
    {
        ASSERT_EQ(Command({"create_output"}), 0);
        ASSERT_EQ(Command({"output", "HEADLESS-2", "mode",
                           std::to_string(kSecondWidth) + "x" + std::to_string(kSecondHeight),
                           "scale", "2"}),
                  0);
        ASSERT_FALSE(Grab("HEADLESS-2", kSecondWidth, kSecondHeight).rgb.empty());
    }

    // swaymsg's answer code for a command.
    std::optional<int> Command(const std::vector<std::string>& command)
    {
        std::vector<std::string> argv{"env", "SWAYSOCK=" + sway->IpcSocket(), "swaymsg"};
        argv.insert(argv.end(), command.begin(), command.end());
        const std::unique_ptr<ChildProcess> swaymsg = Run(argv);
        return swaymsg ? swaymsg->Wait(10s) : std::nullopt;
    }

    // The output (the first when empty), width x height device pixels, as
    // grim sees it; empty when grim fails.
    ScreenImage Grab(const std::string& output = "", int width = SwayServer::kWidth,
                     int height = SwayServer::kHeight)
    {
        const std::string shot = home + "/shot-" + std::to_string(++shots) + ".ppm";
        std::vector<std::string> grim{"grim", "-t", "ppm"};
        if (!output.empty())
            grim.insert(grim.end(), {"-o", output});
        grim.push_back(shot);
        const std::unique_ptr<ChildProcess> grabber = Run(grim);
        if (!grabber || grabber->Wait(10s) != 0)
            return ScreenImage{};
        ScreenImage image = ReadPpm(shot);
        std::filesystem::remove(shot);
        if (image.rgb.size() != std::size_t(width) * height * 3)
            return ScreenImage{};
        return image;
    }

    bool SphereShown(std::chrono::seconds timeout, const std::string& output = "",
                     int width = SwayServer::kWidth, int height = SwayServer::kHeight)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;; std::this_thread::sleep_for(200ms)) {
            if (Grab(output, width, height).Count(IsSphereColour) > kLeastSpherePixels)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
        }
    }

    // Some hundreds of tiles' pixels: more than any stray edge would give.
    static constexpr int kLeastSpherePixels = 500;
    static constexpr int kSecondWidth = 640;
    static constexpr int kSecondHeight = 480;

    TempDir folder{"zenthar-background"};
    std::string home;
    std::string runtimeDir;
    std::string emptyRuntimeDir;
    std::string program;
    std::vector<std::string> asUser;
    std::unique_ptr<SwayServer> sway;
    int shots = 0;
};

class SwayStopGuiTest : public SwayBackgroundGuiTest, public ::testing::WithParamInterface<int> {};

TEST_P(SwayStopGuiTest, SceneOnTheOutputUntilAStopSignalEndsItWithStatusZero)
{
    // Nothing of ours before the program starts.
    ASSERT_LT(Grab().Count(IsSphereColour), kLeastSpherePixels);
    const std::unique_ptr<ChildProcess> zenthar = Run({program, "--background"});
    ASSERT_NE(zenthar, nullptr);
    EXPECT_TRUE(SphereShown(30s)) << zenthar->Stderr();
    ASSERT_TRUE(zenthar->Running()) << zenthar->Stderr();

    // Still moving: two pictures a while apart differ.
    const ScreenImage before = Grab();
    std::this_thread::sleep_for(500ms);
    const ScreenImage after = Grab();
    EXPECT_NE(before.rgb, after.rgb);

    ASSERT_TRUE(zenthar->Signal(GetParam()));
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

// A second output, at scale 2, gets a scene of its own.
TEST_F(SwayBackgroundGuiTest, EveryOutputShowsTheScene)
{
    ASSERT_NO_FATAL_FAILURE(AddSecondOutput());

    const std::unique_ptr<ChildProcess> zenthar = Run({program, "--background"});
    ASSERT_NE(zenthar, nullptr);
    EXPECT_TRUE(SphereShown(30s, "HEADLESS-1")) << zenthar->Stderr();
    EXPECT_TRUE(SphereShown(30s, "HEADLESS-2", kSecondWidth, kSecondHeight)) << zenthar->Stderr();
    ASSERT_TRUE(zenthar->Signal(SIGTERM));
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
}

INSTANTIATE_TEST_SUITE_P(Signals, SwayStopGuiTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "Term"
                                                : info.param == SIGINT ? "Int"
                                                                       : "Hup");
                         });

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
