// The program as a user meets it: the real executable on a display of the
// test's own, X11 (Xvfb) or Wayland (Weston in Xvfb), driven with real key
// presses and judged from what the screen shows.

#include "ChildProcess.h"
#include "DisplaySessions.h"
#include "FaultPoints.h"
#include "NamedCase.h"
#include "PrivateDisplay.h"
#include "Xdotool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

template <typename SessionType>
class ProgramGuiTest : public ::testing::Test {
protected:
    static constexpr DisplayKind kKind = SessionType::kind;

    static void SetUpTestSuite()
    {
        std::string error;
        display = PrivateDisplay::Start(kKind, &error);
        ASSERT_NE(display, nullptr) << error;
        // For xdotool, which the tests run themselves.
        setenv("DISPLAY", display->Name().c_str(), 1);
    }

    static void TearDownTestSuite() { display.reset(); }

    void SetUp() override { ASSERT_NE(display, nullptr); }

    static XScreen& Screen() { return display->Screen(); }

    // What every run gets: the display's own set-up, and nothing that would
    // send Qt elsewhere or change what it logs.
    static ChildProcess::Environment BaseEnvironment()
    {
        ChildProcess::Environment environment = display->Environment();
        environment["QT_QPA_PLATFORM"] = std::nullopt;
        environment["QT_LOGGING_RULES"] = std::nullopt;
        return environment;
    }

    std::unique_ptr<ChildProcess> Start(ChildProcess::Environment changes = {},
                                        const std::vector<std::string>& args = {})
    {
        ChildProcess::Environment environment = BaseEnvironment();
        for (const auto& [name, value] : changes)
            environment[name] = value;
        std::vector<std::string> argv{ZENTHAR_EXECUTABLE};
        argv.insert(argv.end(), args.begin(), args.end());
        return ChildProcess::Start(argv, environment);
    }

    // Where the program's main window shows, focused: on X11 the window
    // itself; on Wayland the compositor's whole output, which shows nothing
    // else that is strongly coloured or the panel's blue.
    unsigned long MainWindow()
    {
        const std::string title =
            kKind == DisplayKind::X11 ? "Zenthar" : WestonServer::kOutputTitle;
        const std::optional<unsigned long> found = Screen().FindWindow(title, 20s);
        EXPECT_TRUE(found.has_value()) << "no window; stderr: " << program->Stderr();
        if (!found)
            return 0;
        Screen().Focus(*found);
        return *found;
    }

    // Starts the program (program, window) and waits until its focused main
    // window shows the sphere's coloured quads.
    void StartShowingTheSphere(ChildProcess::Environment changes = {},
                               const std::vector<std::string>& args = {})
    {
        program = Start(std::move(changes), args);
        ASSERT_NE(program, nullptr);
        window = MainWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitForMoreThan(IsSphereColour, 500, 10s))
            << "the sphere's coloured quads are on the screen";
    }

    // Ends the program as its user would: the close box on X11 (there is no
    // window manager, so the test asks as one would), File > Exit on Wayland.
    void Quit()
    {
        if (kKind == DisplayKind::X11)
            Screen().Close(window);
        else
            ASSERT_TRUE(ExitThroughTheMenu());
    }

    // Picks an item of a menu by its keys (alt+f then x), until done holds.
    // The window may get the keyboard a moment after it shows, and the menu
    // after it opens, later still on a busy machine: a key that comes before
    // is lost. Then two Escapes close whatever menu opened, and it goes
    // again, leaving the menu longer before the item's key.
    ::testing::AssertionResult ChooseFromTheMenu(const std::string& menu, const std::string& item,
                                                 const std::function<bool()>& done)
    {
        int delay = 100;
        for (int attempt = 0; attempt < 4; ++attempt, delay *= 3) {
            if (attempt > 0 && !Xdotool({"key", "--delay", "200", "Escape", "Escape"}))
                return ::testing::AssertionFailure() << "xdotool failed";
            if (!Xdotool({"key", "--delay", std::to_string(delay), menu, item}))
                return ::testing::AssertionFailure() << "xdotool failed";
            if (done())
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << menu << " " << item << " four times, to no end";
    }

    // File > Exit, until the program ends.
    ::testing::AssertionResult ExitThroughTheMenu()
    {
        return ChooseFromTheMenu("alt+f", "x", [this] { return program->Wait(5s).has_value(); });
    }

    // Types the panel's sequence until the panel shows (or, with shown
    // false, until it has gone). Keys typed before the view has the
    // keyboard are lost; the sequence is not typed again once any of the
    // panel comes or goes, though, as that would switch it back.
    ::testing::AssertionResult TypeTheSequenceUntilThePanel(bool shown)
    {
        const auto done = [&] {
            return shown ? WaitForMoreThan(IsPanelBlue, 1000, 5s)
                         : WaitForFewerThan(IsPanelBlue, 1, 5s);
        };
        const int blueBefore = CountOnScreen(IsPanelBlue);
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!Xdotool({"type", "--delay", "100", "wjx"}))
                return ::testing::AssertionFailure() << "xdotool failed";
            if (done())
                return ::testing::AssertionSuccess();
            // On its way, but slow: one more wait, no more keys.
            if (CountOnScreen(IsPanelBlue) != blueBefore)
                return done();
        }
        return ::testing::AssertionFailure() << "the sequence typed three times, and the panel "
                                             << (shown ? "not" : "still") << " shown";
    }

    // Polls the window's picture until more than count pixels have the
    // colour; fails with the last count seen.
    ::testing::AssertionResult WaitForMoreThan(const std::function<bool(int, int, int)>& colour,
                                               int count, std::chrono::milliseconds timeout)
    {
        return WaitForPixels(
            colour, [count](int seen) { return seen > count; }, timeout);
    }

    // Polls the window's picture until fewer than count pixels have the
    // colour.
    ::testing::AssertionResult WaitForFewerThan(const std::function<bool(int, int, int)>& colour,
                                                int count, std::chrono::milliseconds timeout)
    {
        return WaitForPixels(
            colour, [count](int seen) { return seen < count; }, timeout);
    }

    int CountOnScreen(const std::function<bool(int, int, int)>& colour)
    {
        return Screen().Grab(Screen().Rect(window)).Count(colour);
    }

    std::unique_ptr<ChildProcess> program;
    unsigned long window = 0;

private:
    ::testing::AssertionResult WaitForPixels(const std::function<bool(int, int, int)>& colour,
                                             const std::function<bool(int)>& test,
                                             std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int count = 0;
        do {
            count = CountOnScreen(colour);
            if (test(count))
                return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return ::testing::AssertionFailure() << count << " such pixels on the screen";
    }

    static inline std::unique_ptr<PrivateDisplay> display;
};

TYPED_TEST_SUITE(ProgramGuiTest, Sessions, SessionName);

// The light grey of dialogs, menus and the status bar.
bool IsWindowGrey(int r, int g, int b)
{
    return r == g && g == b && r >= 220 && r <= 245;
}

TYPED_TEST(ProgramGuiTest, FirstPaintsShowTheSphereWithoutThePanel)
{
    ASSERT_NO_FATAL_FAILURE(this->StartShowingTheSphere());

    if (TestFixture::kKind == DisplayKind::X11) {
        EXPECT_EQ(this->Screen().Title(this->window), "Zenthar");
    }
    EXPECT_EQ(this->CountOnScreen(IsPanelBlue), 0) << "the message panel starts hidden";
    EXPECT_GT(this->CountOnScreen(IsSceneBlack), 100000)
        << "the view shows the scene's black ground";

    ASSERT_NO_FATAL_FAILURE(this->Quit());
    EXPECT_EQ(this->program->Wait(10s), 0);
    EXPECT_EQ(this->program->Stderr(), "") << "a clean run writes nothing on stderr";
}

TYPED_TEST(ProgramGuiTest, TypingTheSequenceShowsThePanelAndTypingItAgainHidesIt)
{
    ASSERT_NO_FATAL_FAILURE(this->StartShowingTheSphere());

    EXPECT_TRUE(this->TypeTheSequenceUntilThePanel(true))
        << "the panel's blue ground is on the screen";

    EXPECT_TRUE(this->TypeTheSequenceUntilThePanel(false));

    ASSERT_NO_FATAL_FAILURE(this->Quit());
    EXPECT_EQ(this->program->Wait(10s), 0);
}

TYPED_TEST(ProgramGuiTest, MessageOptionShowsThePanelFromTheStartAndTheSequenceStillHidesIt)
{
    ASSERT_NO_FATAL_FAILURE(this->StartShowingTheSphere({}, {"--message"}));
    EXPECT_TRUE(this->WaitForMoreThan(IsPanelBlue, 1000, 5s))
        << "the panel's blue ground is on the screen with no key typed";

    EXPECT_TRUE(this->TypeTheSequenceUntilThePanel(false));

    ASSERT_NO_FATAL_FAILURE(this->Quit());
    EXPECT_EQ(this->program->Wait(10s), 0);
}

TYPED_TEST(ProgramGuiTest, AboutBoxOpensFromTheHelpMenuAndClosesWithEscape)
{
    ASSERT_NO_FATAL_FAILURE(this->StartShowingTheSphere());
    const int greyBefore = this->CountOnScreen(IsWindowGrey);

    std::optional<unsigned long> about;
    EXPECT_TRUE(this->ChooseFromTheMenu("alt+h", "a", [&] {
        if (TestFixture::kKind == DisplayKind::X11) {
            about = this->Screen().FindWindow("About Zenthar", 5s);
            return about.has_value();
        }
        // The box covers a good part of the black view with its grey.
        return bool(this->WaitForMoreThan(IsWindowGrey, greyBefore + 50000, 5s));
    })) << "no about box";
    // The view animates on behind the modal box.
    EXPECT_GT(this->CountOnScreen(IsSphereColour) + this->CountOnScreen(IsPanelBlue), 0);

    // The box may get the keyboard a moment after it shows; an Escape that
    // comes before is lost, so it is pressed again until the box goes.
    const auto aboutShown = [&] {
        if (TestFixture::kKind == DisplayKind::X11)
            return about && this->Screen().IsShown(*about);
        return this->CountOnScreen(IsWindowGrey) >= greyBefore + 5000;
    };
    for (int attempt = 0; attempt < 3 && aboutShown(); ++attempt) {
        ASSERT_TRUE(Xdotool({"key", "Escape"}));
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (aboutShown() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
    }
    EXPECT_FALSE(aboutShown()) << "the about box is gone";
    // Typing reaches the view again, once the compositor has handed the
    // keyboard back to the main window.
    EXPECT_TRUE(this->TypeTheSequenceUntilThePanel(true))
        << "typing reaches the view after the about box";

    ASSERT_NO_FATAL_FAILURE(this->Quit());
    EXPECT_EQ(this->program->Wait(10s), 0);
}

TYPED_TEST(ProgramGuiTest, FileExitEndsTheProgramWithStatusZero)
{
    this->program = this->Start();
    ASSERT_NE(this->program, nullptr);
    this->window = this->MainWindow();
    ASSERT_NE(this->window, 0u);
    ASSERT_TRUE(this->WaitForMoreThan(IsSphereColour, 500, 10s));

    ASSERT_TRUE(this->ExitThroughTheMenu());

    EXPECT_EQ(this->program->Wait(10s), 0);
    EXPECT_EQ(this->program->Stderr(), "");
}

TYPED_TEST(ProgramGuiTest, ViewTracesItsStepsAsOnEveryDisplaySystem)
{
    ASSERT_NO_FATAL_FAILURE(
        this->StartShowingTheSphere({{"QT_LOGGING_RULES", "zenthar.view.debug=true"}}));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(this->ExitThroughTheMenu());
    ASSERT_EQ(this->program->Wait(10s), 0);

    const std::vector<std::string> lines = Lines(this->program->Stderr());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "zenthar.view: OnCreate");
    EXPECT_EQ(lines[1], "zenthar.view: Pixel Format 1");
    EXPECT_EQ(lines[2], "zenthar.view: OnSize");
    std::map<std::string, int> counts;
    for (const std::string& line : lines)
        ++counts[line];
    EXPECT_GE(counts["zenthar.view: OnPaint"], 5);
    EXPECT_GE(counts["zenthar.view: CChildView::OnTimer"], 5);
    EXPECT_EQ(counts["zenthar.view: CChildView::OnDestroy"], 1);
    EXPECT_EQ(lines.back(), "zenthar.view: CChildView::OnDestroy");
    const int known = counts["zenthar.view: OnCreate"] + counts["zenthar.view: Pixel Format 1"] +
                      counts["zenthar.view: OnSize"] + counts["zenthar.view: OnPaint"] +
                      counts["zenthar.view: CChildView::OnTimer"] +
                      counts["zenthar.view: CChildView::OnDestroy"];
    EXPECT_EQ(known, static_cast<int>(lines.size())) << this->program->Stderr();
}

// zenthar hands its arguments on to the window program, which must pass the
// delay to the view as screensaver mode does.
TYPED_TEST(ProgramGuiTest, DelayOptionSetsTheTickRate)
{
    ASSERT_NO_FATAL_FAILURE(this->StartShowingTheSphere(
        {{"QT_LOGGING_RULES", "zenthar.view.debug=true"}}, {"--delay", "100000"}));
    const auto countTicks = [this] {
        int ticks = 0;
        for (const std::string& line : Lines(this->program->Stderr()))
            ticks += line == "zenthar.view: CChildView::OnTimer" ? 1 : 0;
        return ticks;
    };

    const auto start = std::chrono::steady_clock::now();
    const int ticksBefore = countTicks();
    std::this_thread::sleep_for(1s);
    const int ticks = countTicks() - ticksBefore;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // Generous bounds round the 10 a second: the machine may be busy.
    EXPECT_GE(ticks / took.count(), 5) << ticks << " ticks in " << took.count() << " s";
    EXPECT_LE(ticks / took.count(), 12) << ticks << " ticks in " << took.count() << " s";
    // Not quit through the menu: keys typed on a busy Wayland session may be
    // lost, and other tests see to quitting. The program is killed with it.
}

TYPED_TEST(ProgramGuiTest, FullScreenOptionShowsTheSceneAloneUntilEsc)
{
    this->program = this->Start({}, {"--fullscreen"});
    ASSERT_NE(this->program, nullptr);
    this->window = this->MainWindow();
    ASSERT_NE(this->window, 0u);
    // The window's size on X11, polled: with no window manager the program
    // sizes the window itself once it is shown.
    const auto sizeBecomes = [this](int width, int height) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        WindowRect rect;
        while (
            ((rect = this->Screen().Rect(this->window)).width != width || rect.height != height) &&
            std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(50ms);
        return ::testing::AssertionResult(rect.width == width && rect.height == height)
               << rect.width << " x " << rect.height;
    };
    if (TestFixture::kKind == DisplayKind::X11) {
        const WindowRect root = this->Screen().RootRect();
        EXPECT_TRUE(sizeBecomes(root.width, root.height));
    }
    const WindowRect screen = this->Screen().Rect(this->window);

    EXPECT_TRUE(this->WaitForMoreThan(IsSphereColour, 500, 10s));
    EXPECT_TRUE(this->WaitForFewerThan(IsWindowGrey, 1, 5s)) << "no menu bar or status bar";
    EXPECT_GT(this->CountOnScreen(IsSceneBlack), screen.width * screen.height / 2);

    // Menu bar and status bar come back, a good 600 x 40 pixels of them. The
    // window may get the keyboard a moment after it shows; an Esc that comes
    // before is lost, and one more outside full screen does nothing.
    bool back = false;
    for (int attempt = 0; attempt < 3 && !back; ++attempt) {
        ASSERT_TRUE(Xdotool({"key", "Escape"}));
        back = this->WaitForMoreThan(IsWindowGrey, 20000, 5s);
    }
    EXPECT_TRUE(back);
    if (TestFixture::kKind == DisplayKind::X11) {
        EXPECT_TRUE(sizeBecomes(640, 480));
    }

    ASSERT_NO_FATAL_FAILURE(this->Quit());
    EXPECT_EQ(this->program->Wait(10s), 0);
    EXPECT_EQ(this->program->Stderr(), "");
}

// What only X11 shows or only its plug-in can be made to do.
class X11ProgramGuiTest : public ProgramGuiTest<X11Session> {};

TEST_F(X11ProgramGuiTest, TraceOnPrintsTheScopeOfEveryQuadAtStartUp)
{
    ASSERT_NO_FATAL_FAILURE(StartShowingTheSphere({{"TRACE", "On"}}));

    Screen().Close(window);
    ASSERT_EQ(program->Wait(10s), 0);

    int quads = 0;
    for (const std::string& line : Lines(program->Stderr())) {
        if (line.find("+-BEGIN CGLList::AddQuad") != std::string::npos)
            ++quads;
    }
    EXPECT_EQ(quads, 98);
}

// The threads Mesa's software rasteriser named after itself in a process.
int RasteriserThreads(pid_t pid)
{
    int threads = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("llvmpipe", 0) == 0)
            ++threads;
    }
    return threads;
}

// The rasteriser draws on the thread that renders, where no frame waits for
// it, unless the user asks for threads of its own.
TEST_F(X11ProgramGuiTest, RasterisesOnTheRenderingThreadUnlessTheUserAsksForThreads)
{
    ASSERT_NO_FATAL_FAILURE(StartShowingTheSphere({{"LP_NUM_THREADS", std::nullopt}}));
    EXPECT_EQ(RasteriserThreads(program->Pid()), 0);
    Screen().Close(window);
    ASSERT_EQ(program->Wait(10s), 0);

    ASSERT_NO_FATAL_FAILURE(StartShowingTheSphere({{"LP_NUM_THREADS", "2"}}));
    EXPECT_EQ(RasteriserThreads(program->Pid()), 2) << "the user's choice holds";
    Screen().Close(window);
    ASSERT_EQ(program->Wait(10s), 0);
}

TEST_F(X11ProgramGuiTest, ViewThatCannotBeMadeIsTracedStepByStepWhenTheTraceIsOn)
{
    // No EGL vendor library to be found: no OpenGL at all.
    program = Start({{"__EGL_VENDOR_LIBRARY_DIRS", "/nonexistent"},
                     {"QT_LOGGING_RULES", "zenthar.view.debug=true;zenthar.frame.debug=true"}});
    ASSERT_NE(program, nullptr);

    EXPECT_EQ(program->Wait(20s), 1);
    EXPECT_THAT(Lines(program->Stderr()),
                ::testing::ElementsAre("zenthar.view: OnCreate",
                                       "zenthar.view: ChoosePixelFormat Failed 8193",
                                       "zenthar.view: CChildView::OnDestroy",
                                       "zenthar.frame: Failed to create view window",
                                       StartsWith("zenthar: no usable OpenGL context")));
}

// A broken invariant anywhere ends the program with one line and status 1:
// nothing torn down after it, no crash, no core dump. Each case is named
// after the place where the fault goes in.
struct FatalFault : NamedCase {
    int line;
};

class ProgramFatalAssertionGuiTest : public X11ProgramGuiTest,
                                     public ::testing::WithParamInterface<FatalFault> {};

TEST_P(ProgramFatalAssertionGuiTest, EndsWithItsOneLineAndStatusOne)
{
    program = Start(
        {{"LD_PRELOAD", ZENTHAR_FAULT_INJECTION},
         {"ZENTHAR_FAULT", GetParam().name},
         // The sanitizer's runtime then comes second; it copes.
         {"ASAN_OPTIONS", *BaseEnvironment().at("ASAN_OPTIONS") + ":verify_asan_link_order=0"}});
    ASSERT_NE(program, nullptr);

    EXPECT_EQ(program->Wait(20s), 1);
    EXPECT_EQ(program->Stderr(), std::string("Assertion failed in File ") + fault::kFile +
                                     " Line " + std::to_string(GetParam().line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Handlers, ProgramFatalAssertionGuiTest,
                         ::testing::Values(FatalFault{"startup", fault::kStartupLine},
                                           FatalFault{"paint", fault::kPaintLine},
                                           FatalFault{"timer", fault::kTimerLine}),
                         CaseName());

// Start-up faults: one line naming the program and the cause, status 1.
struct StartupFault : NamedCase {
    ChildProcess::Environment environment;
    const char* cause;
    std::vector<std::string> args = {};
};

class ProgramStartupFaultGuiTest : public X11ProgramGuiTest,
                                   public ::testing::WithParamInterface<StartupFault> {};

TEST_P(ProgramStartupFaultGuiTest, EndsWithOneLineAndStatusOne)
{
    program = Start(GetParam().environment, GetParam().args);
    ASSERT_NE(program, nullptr);

    EXPECT_EQ(program->Wait(20s), 1);
    const std::vector<std::string> lines = Lines(program->Stderr());
    ASSERT_EQ(lines.size(), 1u) << program->Stderr();
    EXPECT_THAT(lines.front(), StartsWith("zenthar: "));
    EXPECT_THAT(lines.front(), HasSubstr(GetParam().cause));
}

INSTANTIATE_TEST_SUITE_P(
    Startup, ProgramStartupFaultGuiTest,
    ::testing::Values(
        StartupFault{"NoDisplayAtAll", {{"DISPLAY", std::nullopt}}, "no display"},
        StartupFault{"DisplayNotThere", {{"DISPLAY", ":999"}}, "cannot open display \":999\""},
        StartupFault{"X11AskedForWithoutDisplay",
                     {{"DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "xcb"}},
                     "no display"},
        StartupFault{"WaylandAskedForWithoutCompositor",
                     {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", std::nullopt}},
                     "no display"},
        StartupFault{"NoOpenGLOnTheDisplay",
                     {{"__EGL_VENDOR_LIBRARY_DIRS", "/nonexistent"}},
                     "no usable OpenGL context"},
        StartupFault{"NoFontForFps",
                     {{"FONTCONFIG_FILE", ZENTHAR_TEST_NO_FONTS_CONF}},
                     "--fps needs a monospaced font, and none is installed",
                     {"--fps"}}),
    CaseName());

// The frame rate in the view's bottom left corner, in the window above the
// status bar and full screen in the screen's corner: white text there, none
// without the option.
struct FpsCorner : NamedCase {
    std::vector<std::string> args;
    bool text;
};

class ProgramFpsGuiTest : public X11ProgramGuiTest,
                          public ::testing::WithParamInterface<FpsCorner> {};

TEST_P(ProgramFpsGuiTest, WhiteTextInTheBottomLeftCornerOnlyWhenAsked)
{
    ASSERT_NO_FATAL_FAILURE(StartShowingTheSphere({}, GetParam().args));
    // Status bar and view's corner alike: the bar has no white of its own.
    const WindowRect rect = Screen().Rect(window);
    const WindowRect corner{rect.x, rect.y + rect.height - 80, 160, 80};
    const auto white = [](int r, int g, int b) { return r == 255 && g == 255 && b == 255; };
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    int seen = 0;
    while ((seen = Screen().Grab(corner).Count(white)) <= 50 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    if (GetParam().text)
        EXPECT_GT(seen, 50) << "white text in the corner";
    else
        EXPECT_EQ(seen, 0);

    Screen().Close(window);
    EXPECT_EQ(program->Wait(10s), 0);
    EXPECT_EQ(program->Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, ProgramFpsGuiTest,
                         ::testing::Values(FpsCorner{{"Window"}, {"--fps"}, true},
                                           FpsCorner{
                                               {"FullScreen"}, {"--fullscreen", "-fps"}, true},
                                           FpsCorner{{"NotAsked"}, {}, false}),
                         CaseName());

} // namespace
