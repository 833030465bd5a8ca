// The program as a user meets it: the real executable on a private X server,
// driven with real key presses and judged from the screen.

#include "ChildProcess.h"
#include "PrivateDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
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

class ProgramGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        display = PrivateDisplay::Start(&error);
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
        // Under the sanitizer the program needs the tests' suppressions too.
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment["ASAN_OPTIONS"] =
            std::string(asan != nullptr ? asan : "") + ":suppressions=" ZENTHAR_ASAN_SUPPRESSIONS;
        environment["QT_QPA_PLATFORM"] = std::nullopt;
        environment["QT_LOGGING_RULES"] = std::nullopt;
        return environment;
    }

    std::unique_ptr<ChildProcess> Start(ChildProcess::Environment changes = {})
    {
        ChildProcess::Environment environment = BaseEnvironment();
        for (const auto& [name, value] : changes)
            environment[name] = value;
        return ChildProcess::Start({ZENTHAR_EXECUTABLE}, environment);
    }

    // The program's main window once it is on the screen and focused.
    unsigned long MainWindow()
    {
        const std::optional<unsigned long> found = Screen().FindWindow("Zenthar", 20s);
        EXPECT_TRUE(found.has_value()) << "no window; stderr: " << program->Stderr();
        if (!found)
            return 0;
        Screen().Focus(*found);
        return *found;
    }

    // Starts the program (program, window) and waits until its focused main
    // window shows the sphere's coloured quads.
    void StartShowingTheSphere(ChildProcess::Environment changes = {})
    {
        program = Start(std::move(changes));
        ASSERT_NE(program, nullptr);
        window = MainWindow();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(WaitForMoreThan(IsSphereColour, 500, 10s))
            << "the sphere's coloured quads are on the screen";
    }

    // Polls the window's picture until more than count pixels have the
    // colour; fails with the last count seen.
    ::testing::AssertionResult WaitForMoreThan(const std::function<bool(int, int, int)>& colour,
                                               int count, std::chrono::milliseconds timeout)
    {
        return WaitForPixels(
            colour, [count](int seen) { return seen > count; }, timeout);
    }

    // Polls the window's picture until no pixel has the colour.
    ::testing::AssertionResult WaitForNone(const std::function<bool(int, int, int)>& colour,
                                           std::chrono::milliseconds timeout)
    {
        return WaitForPixels(
            colour, [](int seen) { return seen == 0; }, timeout);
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
            count = Screen().Grab(Screen().Rect(window)).Count(colour);
            if (test(count))
                return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return ::testing::AssertionFailure() << count << " such pixels on the screen";
    }

    static std::unique_ptr<PrivateDisplay> display;
};

std::unique_ptr<PrivateDisplay> ProgramGuiTest::display;

TEST_F(ProgramGuiTest, MainWindowIsTitledZentharAndItsFirstPaintsShowTheSphere)
{
    ASSERT_NO_FATAL_FAILURE(StartShowingTheSphere());

    EXPECT_EQ(Screen().Title(window), "Zenthar");
    EXPECT_EQ(Screen().Grab(Screen().Rect(window)).Count(IsPanelBlue), 0)
        << "the message panel starts hidden";

    Screen().Close(window);
    EXPECT_EQ(program->Wait(10s), 0);
    EXPECT_EQ(program->Stderr(), "") << "a clean run writes nothing on stderr";
}

TEST_F(ProgramGuiTest, TypingTheSequenceShowsThePanelAndTypingItAgainHidesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartShowingTheSphere());

    ASSERT_TRUE(Xdotool({"type", "--delay", "30", "wjx"}));
    EXPECT_TRUE(WaitForMoreThan(IsPanelBlue, 1000, 5s))
        << "the panel's blue ground is on the screen";

    ASSERT_TRUE(Xdotool({"type", "--delay", "30", "wjx"}));
    EXPECT_TRUE(WaitForNone(IsPanelBlue, 5s));

    Screen().Close(window);
    EXPECT_EQ(program->Wait(10s), 0);
}

TEST_F(ProgramGuiTest, FileExitEndsTheProgramWithStatusZero)
{
    program = Start();
    ASSERT_NE(program, nullptr);
    ASSERT_NE(MainWindow(), 0u);

    ASSERT_TRUE(Xdotool({"key", "--delay", "100", "alt+f", "x"}));

    EXPECT_EQ(program->Wait(10s), 0);
    EXPECT_EQ(program->Stderr(), "");
}

TEST_F(ProgramGuiTest, TraceOnPrintsTheScopeOfEveryQuadAtStartUp)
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

TEST_F(ProgramGuiTest, ViewThatCannotBeMadeIsTracedStepByStepWhenTheTraceIsOn)
{
    program =
        Start({{"QT_XCB_GL_INTEGRATION", "none"}, {"QT_LOGGING_RULES", "zenthar.view.debug=true"}});
    ASSERT_NE(program, nullptr);

    EXPECT_EQ(program->Wait(20s), 1);
    EXPECT_THAT(Lines(program->Stderr()),
                ::testing::ElementsAre("zenthar.view: OnCreate",
                                       "zenthar.view: ChoosePixelFormat Failed 8193",
                                       "zenthar.view: CChildView::OnDestroy",
                                       "zenthar.view: Failed to create view window",
                                       StartsWith("zenthar: no usable OpenGL context")));
}

// Start-up faults: one line naming the program and the cause, status 1.
struct StartupFault {
    const char* name;
    ChildProcess::Environment environment;
    const char* cause;
};

void PrintTo(const StartupFault& fault, std::ostream* os)
{
    *os << fault.name;
}

class ProgramStartupFaultGuiTest : public ProgramGuiTest,
                                   public ::testing::WithParamInterface<StartupFault> {};

TEST_P(ProgramStartupFaultGuiTest, EndsWithOneLineAndStatusOne)
{
    program = Start(GetParam().environment);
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
                     {{"QT_XCB_GL_INTEGRATION", "none"}},
                     "no usable OpenGL context"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
