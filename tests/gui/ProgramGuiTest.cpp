// The program as a user meets it: the real executable on a private X server,
// driven with real key presses and judged from the screen.

#include "ChildProcess.h"
#include "XScreen.h"
#include "XvfbServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
        server = XvfbServer::Start(&error);
        ASSERT_NE(server, nullptr) << error;
        // For xdotool, which the tests run themselves.
        setenv("DISPLAY", server->Display().c_str(), 1);
        screen = XScreen::Open(server->Display());
        ASSERT_NE(screen, nullptr) << "cannot open " << server->Display();
        char dir[] = "/tmp/zenthar-runtime-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        runtimeDir = dir;
    }

    static void TearDownTestSuite()
    {
        screen.reset();
        server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir, ignored);
    }

    void SetUp() override
    {
        ASSERT_NE(server, nullptr);
        ASSERT_NE(screen, nullptr);
    }

    // What every run gets: our display, software OpenGL, no tracing, and
    // nothing that would send Qt elsewhere.
    static ChildProcess::Environment BaseEnvironment()
    {
        // Under the sanitizer the program needs the tests' suppressions too.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions =
            std::string(asan != nullptr ? asan : "") + ":suppressions=" ZENTHAR_ASAN_SUPPRESSIONS;
        return {{"DISPLAY", server->Display()},     {"ASAN_OPTIONS", asanOptions},
                {"LIBGL_ALWAYS_SOFTWARE", "1"},     {"XDG_RUNTIME_DIR", runtimeDir},
                {"WAYLAND_DISPLAY", std::nullopt},  {"QT_QPA_PLATFORM", std::nullopt},
                {"QT_LOGGING_RULES", std::nullopt}, {"TRACE", std::nullopt}};
    }

    std::unique_ptr<ChildProcess> Start(ChildProcess::Environment changes = {})
    {
        ChildProcess::Environment environment = BaseEnvironment();
        for (const auto& [name, value] : changes)
            environment[name] = value;
        return ChildProcess::Start({ZENTHAR_EXECUTABLE}, environment);
    }

    // The program's main window once it is on the screen and focused.
    unsigned long MainWindow(ChildProcess& program)
    {
        const std::optional<unsigned long> window = screen->FindWindow("Zenthar", 20s);
        EXPECT_TRUE(window.has_value()) << "no window; stderr: " << program.Stderr();
        if (!window)
            return 0;
        screen->Focus(*window);
        return *window;
    }

    // Polls the window's picture until test passes; the last count seen.
    int WaitForPixels(unsigned long window, const std::function<bool(int, int, int)>& colour,
                      const std::function<bool(int)>& test, std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int count = 0;
        do {
            count = screen->Grab(screen->Rect(window)).Count(colour);
            if (test(count))
                return count;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return count;
    }

    static std::unique_ptr<XvfbServer> server;
    static std::unique_ptr<XScreen> screen;
    static std::string runtimeDir;
};

std::unique_ptr<XvfbServer> ProgramGuiTest::server;
std::unique_ptr<XScreen> ProgramGuiTest::screen;
std::string ProgramGuiTest::runtimeDir;

TEST_F(ProgramGuiTest, MainWindowIsTitledZentharAndItsFirstPaintsShowTheSphere)
{
    std::unique_ptr<ChildProcess> program = Start();
    ASSERT_NE(program, nullptr);
    const unsigned long window = MainWindow(*program);
    ASSERT_NE(window, 0u);

    EXPECT_EQ(screen->Title(window), "Zenthar");
    const int sphere = WaitForPixels(
        window, IsSphereColour, [](int n) { return n > 500; }, 10s);
    EXPECT_GT(sphere, 500) << "the sphere's coloured quads are on the screen";
    EXPECT_EQ(screen->Grab(screen->Rect(window)).Count(IsPanelBlue), 0)
        << "the message panel starts hidden";

    screen->Close(window);
    EXPECT_EQ(program->Wait(10s), 0);
    EXPECT_EQ(program->Stderr(), "") << "a clean run writes nothing on stderr";
}

TEST_F(ProgramGuiTest, TypingTheSequenceShowsThePanelAndTypingItAgainHidesIt)
{
    std::unique_ptr<ChildProcess> program = Start();
    ASSERT_NE(program, nullptr);
    const unsigned long window = MainWindow(*program);
    ASSERT_NE(window, 0u);
    ASSERT_GT(WaitForPixels(
                  window, IsSphereColour, [](int n) { return n > 500; }, 10s),
              500);

    ASSERT_TRUE(Xdotool({"type", "--delay", "30", "wjx"}));
    EXPECT_GT(WaitForPixels(
                  window, IsPanelBlue, [](int n) { return n > 1000; }, 5s),
              1000)
        << "the panel's blue ground is on the screen";

    ASSERT_TRUE(Xdotool({"type", "--delay", "30", "wjx"}));
    EXPECT_EQ(WaitForPixels(
                  window, IsPanelBlue, [](int n) { return n == 0; }, 5s),
              0);

    screen->Close(window);
    EXPECT_EQ(program->Wait(10s), 0);
}

TEST_F(ProgramGuiTest, FileExitEndsTheProgramWithStatusZero)
{
    std::unique_ptr<ChildProcess> program = Start();
    ASSERT_NE(program, nullptr);
    ASSERT_NE(MainWindow(*program), 0u);

    ASSERT_TRUE(Xdotool({"key", "--delay", "100", "alt+f", "x"}));

    EXPECT_EQ(program->Wait(10s), 0);
    EXPECT_EQ(program->Stderr(), "");
}

TEST_F(ProgramGuiTest, TraceOnPrintsTheScopeOfEveryQuadAtStartUp)
{
    std::unique_ptr<ChildProcess> program = Start({{"TRACE", "On"}});
    ASSERT_NE(program, nullptr);
    const unsigned long window = MainWindow(*program);
    ASSERT_NE(window, 0u);
    ASSERT_GT(WaitForPixels(
                  window, IsSphereColour, [](int n) { return n > 500; }, 10s),
              500);

    screen->Close(window);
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
    std::unique_ptr<ChildProcess> program =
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
    std::unique_ptr<ChildProcess> program = Start(GetParam().environment);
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
