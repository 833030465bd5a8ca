// --fps with the fonts a machine has, in screensaver mode on a private Xvfb.
// Under the system's own fontconfig rules, where the first match for bold
// monospace (Noto Sans Mono Bold) has no spacing value, the text must still
// show, in that face; with DejaVu alone in DejaVu Sans Mono Bold; with only a
// regular monospaced face in that one; with no monospaced face one line
// saying so and status 1. The text must keep its size on screen at the
// desktop's scale (Xft.dpi): twice the pixels at 192 dpi as at 96; and so
// in the window at Qt's scale factor 2.

#include "ChildProcess.h"
#include "NamedCase.h"
#include "PrivateDisplay.h"
#include "TempDir.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kNoto = "/usr/share/fonts/truetype/noto/";

// A fontconfig of the test's own that knows only these fonts (a folder,
// ending in '/', or a file), under the system's rules.
std::string FontsOnly(const TempDir& folder, const std::vector<std::string>& fonts)
{
    const std::string files = folder.File("fonts");
    std::filesystem::create_directories(files);
    std::string dirs = "  <dir>" + files + "</dir>\n";
    for (const std::string& font : fonts) {
        if (font.back() == '/')
            dirs += "  <dir>" + font + "</dir>\n";
        else
            std::filesystem::create_symlink(
                font, files + "/" + std::filesystem::path(font).filename().string());
    }
    const std::string conf = folder.File("fonts.conf");
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n"
                           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                           "<fontconfig>\n"
                        << dirs << "  <cachedir>" << folder.File("cache")
                        << "</cachedir>\n"
                           "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                           "</fontconfig>\n";
    return conf;
}

std::string Hex(unsigned long window)
{
    char text[32];
    std::snprintf(text, sizeof(text), "0x%lx", window);
    return text;
}

class FrameRateFontGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        display = PrivateDisplay::Start(DisplayKind::X11, &error);
        ASSERT_NE(display, nullptr) << error;
        connection = XOpenDisplay(display->Name().c_str());
        ASSERT_NE(connection, nullptr);
    }

    void TearDown() override
    {
        if (program && program->Running())
            program->Signal(SIGKILL);
        program.reset();
        if (connection != nullptr)
            XCloseDisplay(connection);
        display.reset();
    }

    unsigned long MakeWindow()
    {
        const int screen = DefaultScreen(connection);
        const Window window =
            XCreateSimpleWindow(connection, RootWindow(connection, screen), 0, 0, kWidth, kHeight,
                                0, BlackPixel(connection, screen), BlackPixel(connection, screen));
        XMapWindow(connection, window);
        XSync(connection, False);
        return window;
    }

    // As a desktop at that scale sets it for every client.
    void SetDpi(int dpi)
    {
        const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
        XChangeProperty(connection, DefaultRootWindow(connection), XA_RESOURCE_MANAGER, XA_STRING,
                        8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.data()),
                        static_cast<int>(resources.size()));
        XSync(connection, False);
    }

    // fonts names FONTCONFIG_FILE; nullopt leaves the system's own.
    void Start(unsigned long window, const std::optional<std::string>& fonts)
    {
        ChildProcess::Environment environment;
        environment["FONTCONFIG_FILE"] = fonts;
        Start({"--window-id", Hex(window)}, environment);
    }

    // The program with --fps and args, its view traced, the display's
    // environment with changes.
    void Start(const std::vector<std::string>& args, const ChildProcess::Environment& changes)
    {
        ChildProcess::Environment environment = display->Environment();
        environment["QT_LOGGING_RULES"] = "zenthar.view.debug=true";
        environment["XSCREENSAVER_WINDOW"] = std::nullopt;
        for (const auto& [name, value] : changes)
            environment[name] = value;
        std::vector<std::string> argv{ZENTHAR_EXECUTABLE, "--fps"};
        argv.insert(argv.end(), args.begin(), args.end());
        program = ChildProcess::Start(argv, environment);
        ASSERT_NE(program, nullptr);
    }

    // The face the program says it draws the text in, once it has said so.
    std::string Face(std::chrono::milliseconds timeout)
    {
        static const std::regex line("frame-rate text in ([^\n]*)\n");
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::smatch found;
        std::string err;
        while (!std::regex_search(err = program->Stderr(), found, line)) {
            if (!program->Running() || std::chrono::steady_clock::now() > deadline)
                return std::string();
            std::this_thread::sleep_for(20ms);
        }
        return found[1];
    }

    // The text's height once it shows a reading with figures: the dashes
    // before the first one are of another height.
    int ReadingHeight(const WindowRect& rect)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (program->Stderr().find("frame rate: FPS: 1") == std::string::npos &&
               program->Stderr().find("frame rate: FPS: 2") == std::string::npos) {
            if (!program->Running() || std::chrono::steady_clock::now() > deadline)
                return 0;
            std::this_thread::sleep_for(20ms);
        }
        // A frame with the new reading is on the screen by the next tick.
        std::this_thread::sleep_for(200ms);
        return FrameRateTextHeight(display->Screen().Grab(rect));
    }

    std::unique_ptr<PrivateDisplay> display;
    Display* connection = nullptr;
    std::unique_ptr<ChildProcess> program;
    TempDir folder{"zenthar-fonts"};
};

struct FontCase : NamedCase {
    // Font folders and files the fontconfig knows; none for the system's own.
    std::optional<std::vector<std::string>> files;
    // The file of the face the text is drawn in; empty where there is none.
    std::string face;
};

class FrameRateFaceGuiTest : public FrameRateFontGuiTest,
                             public ::testing::WithParamInterface<FontCase> {};

TEST_P(FrameRateFaceGuiTest, TheTextShowsInTheFirstMonospacedFace)
{
    const FontCase& c = GetParam();
    const std::optional<std::string> fonts =
        c.files ? std::optional<std::string>(FontsOnly(folder, *c.files)) : std::nullopt;
    const unsigned long window = MakeWindow();
    ASSERT_NO_FATAL_FAILURE(Start(window, fonts));
    if (c.face.empty()) {
        EXPECT_EQ(program->Wait(10s), 1);
        EXPECT_EQ(program->Stderr(),
                  "zenthar: --fps needs a monospaced font, and none is installed\n");
        return;
    }
    // Linked into the test's folder or not, the file's name tells the face.
    EXPECT_EQ(std::filesystem::path(Face(10s)).filename(), std::filesystem::path(c.face).filename())
        << program->Stderr();
    EXPECT_GT(ReadingHeight(display->Screen().Rect(window)), 10)
        << "white text in the corner; " << program->Stderr();
    EXPECT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->Wait(10s), 0) << program->Stderr();
}

INSTANTIATE_TEST_SUITE_P(Fonts, FrameRateFaceGuiTest,
                         ::testing::Values(
                             // Debian's fonts-noto-mono and fonts-dejavu-core, as installed.
                             FontCase{
                                 {"SystemRules"}, std::nullopt, kNoto + "NotoSansMono-Bold.ttf"},
                             FontCase{{"DejaVuAlone"},
                                      std::vector<std::string>{kDejaVu},
                                      kDejaVu + "DejaVuSansMono-Bold.ttf"},
                             // Neither face has a spacing value: the advances decide, and the bold
                             // proportional face is no bold monospaced one.
                             FontCase{{"RegularWhereNoBoldIs"},
                                      std::vector<std::string>{kDejaVu + "DejaVuSans-Bold.ttf",
                                                               kNoto + "NotoSansMono-Regular.ttf"},
                                      kNoto + "NotoSansMono-Regular.ttf"},
                             FontCase{{"NoMonospacedFace"},
                                      std::vector<std::string>{kDejaVu + "DejaVuSans.ttf",
                                                               kDejaVu + "DejaVuSans-Bold.ttf",
                                                               kDejaVu + "DejaVuSerif.ttf"},
                                      ""}),
                         CaseName());

TEST_F(FrameRateFontGuiTest, TheTextHasTwiceThePixelsAtTwiceTheDpi)
{
    int heights[2] = {0, 0};
    for (const int scale : {1, 2}) {
        SetDpi(96 * scale);
        const unsigned long window = MakeWindow();
        ASSERT_NO_FATAL_FAILURE(Start(window, std::nullopt));
        heights[scale - 1] = ReadingHeight(display->Screen().Rect(window));
        ASSERT_GT(heights[scale - 1], 0)
            << "no text at scale " << scale << "; " << program->Stderr();
        EXPECT_TRUE(program->Signal(SIGTERM));
        EXPECT_EQ(program->Wait(10s), 0) << program->Stderr();
        XDestroyWindow(connection, window);
    }
    // Rounded to whole pixels twice, a pixel or two either way.
    EXPECT_NEAR(heights[1], 2 * heights[0], 3) << "at scale 1: " << heights[0];
}

// The window full screen, so that nothing but the scene is on the screen, at
// Qt's scale factor 1 and 2: the text follows the device pixel ratio.
TEST_F(FrameRateFontGuiTest, TheWindowsTextHasTwiceThePixelsAtQtScaleTwo)
{
    int heights[2] = {0, 0};
    for (const int scale : {1, 2}) {
        ASSERT_NO_FATAL_FAILURE(
            Start({"--fullscreen"}, {{"QT_SCALE_FACTOR", std::to_string(scale)}}));
        heights[scale - 1] = ReadingHeight(display->Screen().RootRect());
        ASSERT_GT(heights[scale - 1], 0)
            << "no text at scale " << scale << "; " << program->Stderr();
        EXPECT_TRUE(program->Signal(SIGTERM));
        EXPECT_TRUE(program->Wait(10s)) << "still running";
    }
    EXPECT_NEAR(heights[1], 2 * heights[0], 3) << "at scale 1: " << heights[0];
}

} // namespace
