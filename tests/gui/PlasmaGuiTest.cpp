// The Plasma 5 wallpaper in a real Plasma desktop: plasmashell on a headless
// KWin, with a D-Bus session and the activity manager of the test's own,
// all as the user nobody under root (with a home, configuration and runtime
// folder in the test's folder). The wallpaper and the QML module it imports
// are copies of the build tree's. Plasma's own scripting picks the
// wallpaper, and spectacle photographs the desktop. The scene must fill the
// desktop above the panel and move, at the screen's device pixels; it must
// come back when plasmashell is replaced; and when another wallpaper is
// chosen its timer must stop ticking.

#include "ChildProcess.h"
#include "FrameImage.h"
#include "NamedCase.h"
#include "TempDir.h"
#include "XScreen.h"
#include "ratetext/FrameRateText.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr const char* kWallpaper = "io.github.zenthar.wallpaper";
// Logical pixels of the one output.
constexpr int kWidth = 640;
constexpr int kHeight = 400;
// Some hundreds of tiles' pixels: more than any icon of the panel has.
constexpr int kLeastSpherePixels = 300;
constexpr const char* kTimerLine = "zenthar.view: CChildView::OnTimer";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of text that hold part, counted from the first after skip lines.
int CountLines(const std::string& text, const std::string& part, std::size_t skip = 0)
{
    std::istringstream lines(text);
    int count = 0;
    std::size_t index = 0;
    for (std::string line; std::getline(lines, line); ++index) {
        if (index >= skip && line.find(part) != std::string::npos)
            ++count;
    }
    return count;
}

std::size_t LineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The part of a picture width columns wide from column left, height rows
// high from the top.
ScreenImage Part(const ScreenImage& image, int left, int width, int height)
{
    ScreenImage part;
    part.width = width;
    part.height = height;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = image.At(left, y);
        part.rgb.insert(part.rgb.end(), row, row + static_cast<std::ptrdiff_t>(width) * 3);
    }
    return part;
}

struct ScreensCase : NamedCase {
    double scale = 1;
    // Outputs side by side, each of kWidth x kHeight logical pixels.
    int outputs = 1;
    // Each output's size in device pixels.
    int deviceWidth = 0;
    int deviceHeight = 0;
    // With the frame-rate text, at the output's scale, and where there is an
    // output with no panel over it, reading in its bottom left corner: the
    // picture is the right way up.
    bool frameRate = false;
};

// The pure white pixels of the frame-rate text in the left quarter of an
// output's bottom sixth, or of its top sixth.
int TextPixels(const ScreenImage& output, bool bottom)
{
    const int rows = output.height / 6;
    const int top = bottom ? output.height - rows : 0;
    int white = 0;
    for (int y = top; y < top + rows; ++y) {
        for (int x = 0; x < output.width / 4; ++x) {
            const std::uint8_t* pixel = output.At(x, y);
            white += pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
        }
    }
    return white;
}

class PlasmaWallpaperGuiTest : public ::testing::TestWithParam<ScreensCase> {
protected:
    void SetUp() override;
    void TearDown() override;

    // argv as the session's user, in the session.
    std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& argv);
    // plasmashell (with --replace when replacing), once its scripting
    // answers with a desktop on every output.
    void StartShell(bool replace = false);
    // What Plasma's scripting prints for script; nullopt when it fails.
    std::optional<std::string> Evaluate(const std::string& script);
    // The desktop as spectacle photographs it; empty when it cannot.
    ScreenImage Photograph();
    // A photograph that passes test within timeout; empty when none does.
    ScreenImage AwaitPhotograph(std::chrono::seconds timeout,
                                const std::function<bool(const ScreenImage&)>& test);
    // The first row of the panel (the lowest row that is not the scene's),
    // or the height of an output with none.
    static int PanelTop(const ScreenImage& image);
    // Whether an output's desktop above its panel, if any, is the scene:
    // black but for a sphere of its colours, in the middle.
    static ::testing::AssertionResult SceneOn(const ScreenImage& output, bool* panel);
    // Whether every output shows the scene, and one of them the panel.
    ::testing::AssertionResult SceneShown(const ScreenImage& image) const;

    TempDir folder{"zenthar-plasma"};
    std::string home;
    std::string runtimeDir;
    std::string busAddress;
    std::string socket;
    std::vector<std::string> asUser;
    std::unique_ptr<ChildProcess> bus;
    std::unique_ptr<ChildProcess> kwin;
    std::unique_ptr<ChildProcess> activities;
    std::unique_ptr<ChildProcess> shell;
    int shots = 0;
};

void PlasmaWallpaperGuiTest::SetUp()
{
    const ScreensCase& param = GetParam();
    home = folder.File("home");
    runtimeDir = folder.File("run");
    socket = "zenthar-plasma-" + std::to_string(getpid());
    std::filesystem::create_directories(home + "/.config");
    std::filesystem::create_directory(runtimeDir);
    chmod(runtimeDir.c_str(), 0700);
    chmod(folder.Path().c_str(), 0755);
    // The session's user may not reach the build tree: the module and the
    // package go into the home, as they are installed. KWin's copy has no
    // file capability, and KWin's Qt plug-in wants it under its own name.
    const std::filesystem::path staged(ZENTHAR_PLASMA_STAGED);
    std::filesystem::copy(staged / "qml", home + "/qml", std::filesystem::copy_options::recursive);
    std::filesystem::copy(staged / "share", home + "/share",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file("/usr/bin/kwin_wayland", home + "/kwin_wayland");
    const std::string started = home + "/kwin-started";
    {
        std::ofstream starter(home + "/kwin-starter.sh");
        starter << "#!/bin/sh\n: >'" << started << "'\n";
    }
    chmod((home + "/kwin-starter.sh").c_str(), 0755);
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr) << "no user nobody to run Plasma as";
        asUser = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                  "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"};
        for (const std::string& dir : {home, runtimeDir}) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
                ASSERT_EQ(chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            ASSERT_EQ(chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        ASSERT_EQ(chown(folder.Path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    std::ostringstream scale;
    scale << param.scale;
    // A session bus of the test's own, which says its address on its
    // standard output; then KWin on it, which starts the starter once its
    // output and shell are up.
    std::vector<std::string> argv = asUser;
    argv.insert(argv.end(), {"env", "HOME=" + home, "XDG_RUNTIME_DIR=" + runtimeDir, "dbus-daemon",
                             "--session", "--nofork", "--print-address=1"});
    bus = ChildProcess::Start(argv);
    ASSERT_NE(bus, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (bus->Stdout().find('\n') == std::string::npos) {
        ASSERT_TRUE(bus->Running()) << "the bus ended:\n" << bus->Stderr();
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the bus did not start";
        std::this_thread::sleep_for(50ms);
    }
    busAddress = bus->Stdout().substr(0, bus->Stdout().find('\n'));
    kwin = Run({"sh", "-c", "exec \"$@\" 2>\"$HOME/kwin.log\"", "sh", home + "/kwin_wayland",
                "--virtual", "--width=" + std::to_string(kWidth),
                "--height=" + std::to_string(kHeight), "--scale=" + scale.str(),
                "--output-count=" + std::to_string(param.outputs), "--socket=" + socket,
                "--no-lockscreen", home + "/kwin-starter.sh"});
    ASSERT_NE(kwin, nullptr);
    while (access(started.c_str(), F_OK) != 0) {
        ASSERT_TRUE(kwin->Running()) << "KWin ended:\n" << ReadFile(home + "/kwin.log");
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "KWin did not start:\n"
                                                              << ReadFile(home + "/kwin.log");
        std::this_thread::sleep_for(100ms);
    }
    // No systemd user instance starts it here, and plasmashell waits for it.
    activities = Run({"/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd"});
    ASSERT_NE(activities, nullptr);
    StartShell();
}

void PlasmaWallpaperGuiTest::TearDown()
{
    // Clients first, the bus last.
    for (std::unique_ptr<ChildProcess>* process : {&shell, &activities, &kwin, &bus})
        process->reset();
}

std::unique_ptr<ChildProcess> PlasmaWallpaperGuiTest::Run(const std::vector<std::string>& argv)
{
    std::vector<std::string> full = asUser;
    full.insert(full.end(),
                {"env", "HOME=" + home, "XDG_RUNTIME_DIR=" + runtimeDir,
                 "XDG_CONFIG_HOME=" + home + "/.config", "XDG_DATA_HOME=" + home + "/.local/share",
                 "XDG_CACHE_HOME=" + home + "/.cache",
                 "XDG_DATA_DIRS=" + home + "/share:/usr/local/share:/usr/share",
                 "QML2_IMPORT_PATH=" + home + "/qml", "DBUS_SESSION_BUS_ADDRESS=" + busAddress,
                 "WAYLAND_DISPLAY=" + socket, "QT_QPA_PLATFORM=wayland",
                 "QT_LOGGING_RULES=zenthar.view.debug=true"});
    full.insert(full.end(), argv.begin(), argv.end());
    return ChildProcess::Start(full, {{"DISPLAY", std::nullopt}, {"WAYLAND_SOCKET", std::nullopt}});
}

void PlasmaWallpaperGuiTest::StartShell(bool replace)
{
    std::vector<std::string> argv{"plasmashell", "--no-respawn"};
    if (replace)
        argv.push_back("--replace");
    shell = Run(argv);
    ASSERT_NE(shell, nullptr);
    // plasmashell with two screens on a loaded machine takes its time.
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    for (;; std::this_thread::sleep_for(200ms)) {
        ASSERT_TRUE(shell->Running()) << "plasmashell ended:\n" << shell->Stderr();
        const std::optional<std::string> desktops = Evaluate("print(desktops().length)");
        if (desktops && desktops->find(std::to_string(GetParam().outputs) + "\n") == 0)
            return;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "plasmashell showed no desktop:\n"
                                                              << shell->Stderr();
    }
}

std::optional<std::string> PlasmaWallpaperGuiTest::Evaluate(const std::string& script)
{
    const std::unique_ptr<ChildProcess> call = Run({"qdbus", "org.kde.plasmashell", "/PlasmaShell",
                                                    "org.kde.PlasmaShell.evaluateScript", script});
    if (!call || call->Wait(30s) != 0)
        return std::nullopt;
    return call->Stdout();
}

ScreenImage PlasmaWallpaperGuiTest::Photograph()
{
    const std::string shot = home + "/shot-" + std::to_string(++shots) + ".png";
    const std::unique_ptr<ChildProcess> spectacle =
        Run({"spectacle", "-b", "-n", "-f", "-o", shot});
    ScreenImage image;
    FrameImage frame;
    std::string error;
    if (!spectacle || spectacle->Wait(30s) != 0 || !ReadPng(shot, &frame, &error))
        return image;
    std::filesystem::remove(shot);
    image.width = frame.width;
    image.height = frame.height;
    image.rgb.reserve(static_cast<std::size_t>(frame.width) * frame.height * 3);
    for (int y = frame.height - 1; y >= 0; --y) {
        for (int x = 0; x < frame.width; ++x) {
            const Rgb pixel = frame.At(x, y);
            image.rgb.insert(image.rgb.end(), {static_cast<std::uint8_t>(pixel.r),
                                               static_cast<std::uint8_t>(pixel.g),
                                               static_cast<std::uint8_t>(pixel.b)});
        }
    }
    return image;
}

ScreenImage
PlasmaWallpaperGuiTest::AwaitPhotograph(std::chrono::seconds timeout,
                                        const std::function<bool(const ScreenImage&)>& test)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;; std::this_thread::sleep_for(200ms)) {
        ScreenImage image = Photograph();
        if (!image.rgb.empty() && test(image))
            return image;
        if (std::chrono::steady_clock::now() >= deadline)
            return ScreenImage{};
    }
}

int PlasmaWallpaperGuiTest::PanelTop(const ScreenImage& image)
{
    // The panel's ground is light all along its row; the scene's is black.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint8_t* left = image.At(2, y);
        if (IsSceneBlack(left[0], left[1], left[2]))
            return y + 1;
    }
    return 0;
}

::testing::AssertionResult PlasmaWallpaperGuiTest::SceneShown(const ScreenImage& image) const
{
    const ScreensCase& param = GetParam();
    if (image.width != param.outputs * param.deviceWidth || image.height != param.deviceHeight)
        return ::testing::AssertionFailure()
               << "a picture of " << image.width << "x" << image.height;
    int panels = 0;
    for (int output = 0; output < param.outputs; ++output) {
        bool panel = false;
        const ::testing::AssertionResult shown = SceneOn(
            Part(image, output * param.deviceWidth, param.deviceWidth, param.deviceHeight), &panel);
        if (!shown)
            return ::testing::AssertionFailure() << "output " << output << ": " << shown.message();
        panels += panel ? 1 : 0;
    }
    if (panels != 1)
        return ::testing::AssertionFailure() << panels << " panels under the scene";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlasmaWallpaperGuiTest::SceneOn(const ScreenImage& image, bool* panel)
{
    const int panelTop = PanelTop(image);
    *panel = panelTop < image.height;
    if (panelTop < image.height / 2)
        return ::testing::AssertionFailure()
               << "the panel's top is at row " << panelTop << " of " << image.height;
    const ScreenImage desktop = Part(image, 0, image.width, panelTop);
    int left = desktop.width;
    int right = -1;
    int top = desktop.height;
    int bottom = -1;
    int sphere = 0;
    for (int y = 0; y < desktop.height; ++y) {
        for (int x = 0; x < desktop.width; ++x) {
            const std::uint8_t* pixel = desktop.At(x, y);
            if (!IsSphereColour(pixel[0], pixel[1], pixel[2]))
                continue;
            ++sphere;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    const int black = desktop.Count(IsSceneBlack);
    const int all = desktop.width * desktop.height;
    if (sphere < kLeastSpherePixels)
        return ::testing::AssertionFailure() << "only " << sphere << " sphere-coloured pixels";
    // Plasma's own wallpaper is nowhere: the scene's black ground is all
    // but the sphere, a few loose quads and the message panel.
    if (black < all * 8 / 10)
        return ::testing::AssertionFailure()
               << "only " << black << " of " << all << " pixels above the panel are black";
    // The scene is drawn for the whole screen: its sphere's orbit is about
    // the screen's middle, not that of a part or of a larger picture.
    const int middleX = (left + right) / 2;
    const int middleY = (top + bottom) / 2;
    if (middleX < image.width / 4 || middleX > image.width * 3 / 4 || middleY < image.height / 4 ||
        middleY > image.height * 3 / 4)
        return ::testing::AssertionFailure() << "the sphere is at (" << middleX << ", " << middleY
                                             << ") of " << image.width << "x" << image.height;
    return ::testing::AssertionSuccess();
}

TEST_P(PlasmaWallpaperGuiTest, SceneFillsTheDesktopThroughARestartAndStopsWhenLeft)
{
    const ScreensCase& param = GetParam();
    ASSERT_TRUE(Evaluate("var all = desktops();"
                         "for (var i = 0; i < all.length; ++i) {"
                         "    all[i].wallpaperPlugin = '" +
                         std::string(kWallpaper) +
                         "';"
                         "    all[i].currentConfigGroup = ['Wallpaper', '" +
                         kWallpaper +
                         "', 'General'];"
                         "    all[i].writeConfig('Message', true);"
                         "    all[i].writeConfig('FrameRate', " +
                         std::string(param.frameRate ? "true" : "false") +
                         ");"
                         "}"));
    const ScreenImage first =
        AwaitPhotograph(60s, [&](const ScreenImage& image) { return SceneShown(image); });
    ASSERT_FALSE(first.rgb.empty())
        << "no scene on the desktop: " << SceneShown(Photograph()).message() << "\n"
        << shell->Stderr();
    // One scene on each output, at its device pixels.
    const std::string size = "item at " + std::to_string(param.deviceWidth) + "x" +
                             std::to_string(param.deviceHeight) + " device pixels";
    EXPECT_EQ(CountLines(shell->Stderr(), size), param.outputs) << shell->Stderr();
    // As large on the screen at every scale: kPixels logical pixels, which
    // the view says whenever the scale makes them other than kPixels.
    if (param.frameRate && param.scale != 1) {
        const std::string sized =
            "frame-rate text at " +
            std::to_string(std::lround(CFrameRateText::kPixels * param.scale)) + " pixels";
        EXPECT_EQ(CountLines(shell->Stderr(), sized), param.outputs) << shell->Stderr();
    }
    // On an output with no panel over the corner: the panel takes the
    // first output's.
    if (param.frameRate && param.outputs > 1) {
        const ScreenImage upright = AwaitPhotograph(10s, [&](const ScreenImage& image) {
            for (int output = 0; output < param.outputs; ++output) {
                const ScreenImage shown =
                    Part(image, output * param.deviceWidth, param.deviceWidth, param.deviceHeight);
                if (PanelTop(shown) == shown.height && TextPixels(shown, true) > 20 &&
                    TextPixels(shown, false) == 0)
                    return true;
            }
            return false;
        });
        EXPECT_FALSE(upright.rgb.empty()) << "no frame-rate text in the bottom left corner";
    }
    // It moves.
    const ScreenImage moved = AwaitPhotograph(
        10s, [&](const ScreenImage& image) { return SceneShown(image) && image.rgb != first.rgb; });
    EXPECT_FALSE(moved.rgb.empty()) << "the scene stands still";

    // A new plasmashell takes over from the old one, which ends; the new one
    // shows the scene again, as the setting says.
    const std::unique_ptr<ChildProcess> old = std::move(shell);
    StartShell(true);
    ASSERT_TRUE(old->Wait(30s).has_value()) << "the old plasmashell goes on";
    const std::size_t before = LineCount(shell->Stderr());
    const ScreenImage again = AwaitPhotograph(60s, [&](const ScreenImage& image) {
        return SceneShown(image) && CountLines(shell->Stderr(), kTimerLine, before) > 0;
    });
    ASSERT_FALSE(again.rgb.empty()) << "no scene after plasmashell was replaced:\n"
                                    << shell->Stderr();

    // Another wallpaper: the scene's timer stops for good. Twenty of its
    // periods with no tick after the new wallpaper shows.
    ASSERT_TRUE(Evaluate("var all = desktops();"
                         "for (var i = 0; i < all.length; ++i)"
                         "    all[i].wallpaperPlugin = 'org.kde.color';"));
    const ScreenImage plain = AwaitPhotograph(60s, [](const ScreenImage& image) {
        return image.Count(IsSceneBlack) < image.width * image.height / 100;
    });
    ASSERT_FALSE(plain.rgb.empty()) << "the scene stayed after another wallpaper was chosen";
    const std::size_t left = LineCount(shell->Stderr());
    std::this_thread::sleep_for(20 * 50ms);
    EXPECT_EQ(CountLines(shell->Stderr(), kTimerLine, left), 0) << "the scene's timer still ticks";
    EXPECT_TRUE(shell->Running());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlasmaWallpaperGuiTest,
    ::testing::Values(ScreensCase{{"Whole"}, 1, 1, kWidth, kHeight},
                      ScreensCase{{"Double"}, 2, 1, kWidth * 2, kHeight * 2, true},
                      ScreensCase{{"TwoScreens"}, 1, 2, kWidth, kHeight, true}),
    CaseName());

} // namespace
