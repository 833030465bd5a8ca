// Screensaver mode end to end on a private Xvfb: the real program drawing
// into windows that the test made (as a settings dialog's preview pane or the
// daemon would), judged from the screen. It must cover the whole window at
// every size, stop with status 0 on the signals a daemon sends and when its
// window goes, and turn bad window ids, in the option or in
// XSCREENSAVER_WINDOW, into one line and the right status. Its trace shows
// the frames keep the rate --delay asks for, also after SIGSTOP and SIGCONT.

#include "ChildProcess.h"
#include "NamedCase.h"
#include "PrivateDisplay.h"
#include "StopCases.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The test windows' own background, which the program never draws: any of
// it left in the window is a part the program did not cover.
bool IsWhite(int r, int g, int b)
{
    return r == 255 && g == 255 && b == 255;
}

std::string Hex(unsigned long window)
{
    char text[32];
    std::snprintf(text, sizeof(text), "0x%lx", window);
    return text;
}

const std::string kTick = "zenthar.view: CChildView::OnTimer\n";

// How often what occurs in text.
int Occurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class ScreensaverGuiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        display = PrivateDisplay::Start(DisplayKind::X11, &error);
        ASSERT_NE(display, nullptr) << error;
        connection = XOpenDisplay(display->Name().c_str());
        ASSERT_NE(connection, nullptr);
    }

    static void TearDownTestSuite()
    {
        if (connection != nullptr)
            XCloseDisplay(connection);
        connection = nullptr;
        display.reset();
    }

    void SetUp() override { ASSERT_NE(connection, nullptr); }

    void TearDown() override
    {
        if (program && program->Running())
            program->Signal(SIGKILL);
        program.reset();
        for (unsigned long window : windows)
            XDestroyWindow(connection, window);
        windows.clear();
        XSync(connection, False);
    }

    static XScreen& Screen() { return display->Screen(); }

    // A mapped window with a white background, as a daemon or a preview
    // pane would make it.
    unsigned long MakeWindow(int x, int y, int width, int height)
    {
        const int screen = DefaultScreen(connection);
        const Window window =
            XCreateSimpleWindow(connection, RootWindow(connection, screen), x, y,
                                static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                BlackPixel(connection, screen), WhitePixel(connection, screen));
        XMapWindow(connection, window);
        XSync(connection, False);
        windows.push_back(window);
        return window;
    }

    void Destroy(unsigned long window)
    {
        XDestroyWindow(connection, window);
        XSync(connection, False);
        windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    }

    static ChildProcess::Environment Environment(ChildProcess::Environment changes = {})
    {
        ChildProcess::Environment environment = display->Environment();
        environment["XSCREENSAVER_WINDOW"] = std::nullopt;
        environment["QT_LOGGING_RULES"] = std::nullopt;
        for (const auto& [name, value] : changes)
            environment[name] = value;
        return environment;
    }

    void Start(const std::vector<std::string>& args, ChildProcess::Environment changes = {})
    {
        std::vector<std::string> argv{ZENTHAR_EXECUTABLE};
        argv.insert(argv.end(), args.begin(), args.end());
        program = ChildProcess::Start(argv, Environment(std::move(changes)));
        ASSERT_NE(program, nullptr);
    }

    // Polls the rect until the sphere shows in it and no white is left.
    ::testing::AssertionResult WaitUntilCovered(const WindowRect& rect,
                                                std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int sphere = 0;
        int white = 0;
        do {
            const ScreenImage picture = Screen().Grab(rect);
            sphere = picture.Count(IsSphereColour);
            white = picture.Count(IsWhite);
            if (sphere > 100 && white == 0)
                return ::testing::AssertionSuccess();
            if (!program->Running())
                break;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return ::testing::AssertionFailure()
               << sphere << " sphere pixels and " << white << " white ones in " << rect.width
               << " x " << rect.height << "; stderr: " << program->Stderr();
    }

    ::testing::AssertionResult WaitForMoreThan(const WindowRect& rect,
                                               const std::function<bool(int, int, int)>& colour,
                                               int count, std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int seen = 0;
        do {
            seen = Screen().Grab(rect).Count(colour);
            if (seen > count)
                return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return ::testing::AssertionFailure() << "only " << seen << " pixels of the colour";
    }

    static inline std::unique_ptr<PrivateDisplay> display;
    static inline Display* connection = nullptr;
    std::unique_ptr<ChildProcess> program;
    std::vector<unsigned long> windows;
};

TEST_F(ScreensaverGuiTest, WindowIdCoversTheWindowFollowsAResizeAndEndsWhenItIsDestroyed)
{
    const unsigned long window = MakeWindow(40, 30, 320, 240);
    ASSERT_NO_FATAL_FAILURE(Start({"--window-id", Hex(window)}));
    EXPECT_TRUE(WaitUntilCovered(Screen().Rect(window), 10s));

    // Growing exposes new white ground; the picture must follow to the
    // window's new edges.
    Screen().Resize(window, 640, 400);
    EXPECT_TRUE(WaitUntilCovered(Screen().Rect(window), 5s));

    Destroy(window);
    EXPECT_EQ(program->Wait(5s), 0) << program->Stderr();
    EXPECT_EQ(program->Stderr(), "");
}

TEST_F(ScreensaverGuiTest, RootDrawsIntoTheWindowTheEnvironmentNamesInDecimal)
{
    const unsigned long window = MakeWindow(100, 100, 300, 200);
    ASSERT_NO_FATAL_FAILURE(Start({"-root"}, {{"XSCREENSAVER_WINDOW", std::to_string(window)}}));
    EXPECT_TRUE(WaitUntilCovered(Screen().Rect(window), 10s));
    EXPECT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->Wait(5s), 0);
}

// A settings dialog's preview pane passes --root, --window-id and perhaps the
// daemon's variable all at once: only the pane may be drawn into.
TEST_F(ScreensaverGuiTest, WindowIdBesideRootAndTheEnvironmentDrawsIntoThatWindowOnly)
{
    const unsigned long pane = MakeWindow(20, 20, 320, 240);
    const unsigned long named = MakeWindow(400, 300, 200, 150);
    ASSERT_NO_FATAL_FAILURE(
        Start({"--root", "--window-id", Hex(pane)}, {{"XSCREENSAVER_WINDOW", Hex(named)}}));
    EXPECT_TRUE(WaitUntilCovered(Screen().Rect(pane), 10s));
    const WindowRect rect = Screen().Rect(named);
    EXPECT_EQ(Screen().Grab(rect).Count(IsWhite), rect.width * rect.height)
        << "the window XSCREENSAVER_WINDOW names was drawn into";
    EXPECT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->Wait(5s), 0);
}

TEST_F(ScreensaverGuiTest, RootWithoutTheEnvironmentDrawsOnTheRootWindow)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--root"}));
    const WindowRect middle{440, 312, 400, 400};
    EXPECT_TRUE(WaitForMoreThan(middle, IsSphereColour, 500, 10s))
        << "the sphere in the middle of the screen; stderr: " << program->Stderr();
    EXPECT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->Wait(5s), 0);
}

TEST_F(ScreensaverGuiTest, MessageOptionShowsThePanelFromTheStart)
{
    const unsigned long window = MakeWindow(0, 0, 480, 360);
    ASSERT_NO_FATAL_FAILURE(Start({"-window-id", Hex(window), "--message"}));
    EXPECT_TRUE(WaitForMoreThan(Screen().Rect(window), IsPanelBlue, 1000, 10s))
        << "the panel's blue ground; stderr: " << program->Stderr();
    EXPECT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->Wait(5s), 0);
}

// White text in the bottom left corner within a couple of seconds; the
// rest of the window shows the scene as ever.
TEST_F(ScreensaverGuiTest, FpsShowsTheFrameRateInTheBottomLeftCorner)
{
    const unsigned long window = MakeWindow(10, 10, 320, 240);
    ASSERT_NO_FATAL_FAILURE(Start({"-root", "-fps", "-window-id", Hex(window)}));
    const WindowRect rect = Screen().Rect(window);
    const WindowRect corner{rect.x, rect.y + rect.height - 48, 120, 48};
    const WindowRect above{rect.x, rect.y, rect.width, rect.height - 48};
    EXPECT_TRUE(WaitUntilCovered(above, 10s));
    EXPECT_TRUE(WaitForMoreThan(corner, IsWhite, 50, 2s))
        << "white text in the corner; stderr: " << program->Stderr();
    EXPECT_EQ(Screen().Grab(above).Count(IsWhite), 0);

    EXPECT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->Wait(5s), 0);
    EXPECT_EQ(program->Stderr(), "");
}

TEST_F(ScreensaverGuiTest, TracesTheViewsStepsAsTheWindowDoes)
{
    const unsigned long window = MakeWindow(0, 0, 160, 120);
    ASSERT_NO_FATAL_FAILURE(
        Start({"--window-id", Hex(window)}, {{"QT_LOGGING_RULES", "zenthar.view.debug=true"}}));
    ASSERT_TRUE(WaitUntilCovered(Screen().Rect(window), 10s));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->Wait(5s), 0);

    const std::string err = program->Stderr();
    EXPECT_EQ(err.rfind("zenthar.view: OnCreate\nzenthar.view: Pixel Format 1\n"
                        "zenthar.view: OnSize\nzenthar.view: OnPaint\n",
                        0),
              0u)
        << err;
    EXPECT_NE(err.find("zenthar.view: CChildView::OnTimer\nzenthar.view: OnPaint\n"),
              std::string::npos);
    EXPECT_NE(err.find("zenthar.view: CChildView::OnDestroy\n"), std::string::npos);
}

TEST_F(ScreensaverGuiTest, AnInputOnlyWindowCannotBeUsed)
{
    const Window window = XCreateWindow(connection, DefaultRootWindow(connection), 0, 0, 100, 100,
                                        0, 0, InputOnly, CopyFromParent, 0, nullptr);
    XSync(connection, False);
    windows.push_back(window);
    ASSERT_NO_FATAL_FAILURE(Start({"--window-id", Hex(window)}));
    EXPECT_EQ(program->Wait(10s), 1);
    EXPECT_EQ(program->Stderr(),
              "zenthar: window " + Hex(window) + " cannot be drawn into (input only)\n");
}

// A 16-bit screen (5-6-5 pixels) on a server without MIT-SHM: the picture
// must be converted into the visual's masks and sent with plain PutImage.
TEST(ScreensaverOtherVisualTest, CoversAWindowOfA16BitVisualWithoutSharedMemory)
{
    std::string error;
    const std::unique_ptr<XvfbServer> server =
        XvfbServer::Start(&error, "640x480x16", {"-extension", "MIT-SHM"});
    ASSERT_NE(server, nullptr) << error;
    Display* own = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(DefaultDepth(own, DefaultScreen(own)), 16);
    const Window window = XCreateSimpleWindow(own, DefaultRootWindow(own), 10, 10, 320, 240, 0, 0,
                                              WhitePixel(own, DefaultScreen(own)));
    XMapWindow(own, window);
    XSync(own, False);

    const std::unique_ptr<ChildProcess> program = ChildProcess::Start(
        {ZENTHAR_EXECUTABLE, "--window-id", Hex(window)},
        {{"DISPLAY", server->Display()}, {"LIBGL_ALWAYS_SOFTWARE", "1"}, {"TRACE", std::nullopt}});
    ASSERT_NE(program, nullptr);

    // Channels scaled back to 8 bits, as XScreen does for 24-bit screens.
    int sphere = 0;
    int white = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    do {
        std::this_thread::sleep_for(50ms);
        XImage* image = XGetImage(own, window, 0, 0, 320, 240, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        sphere = white = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const int r = static_cast<int>((pixel >> 11) & 0x1F) * 255 / 31;
                const int g = static_cast<int>((pixel >> 5) & 0x3F) * 255 / 63;
                const int b = static_cast<int>(pixel & 0x1F) * 255 / 31;
                sphere += IsSphereColour(r, g, b) ? 1 : 0;
                white += IsWhite(r, g, b) ? 1 : 0;
            }
        }
        XDestroyImage(image);
    } while ((sphere <= 100 || white > 0) && program->Running() &&
             std::chrono::steady_clock::now() < deadline);
    EXPECT_GT(sphere, 100) << program->Stderr();
    EXPECT_EQ(white, 0);

    EXPECT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->Wait(5s), 0);
    EXPECT_EQ(program->Stderr(), "");
    XCloseDisplay(own);
}

// The X server going away under a running screensaver: one line saying so
// and status 1, not a crash or a hang.
TEST(ScreensaverLostServerTest, EndsWithOneLineAndStatusOne)
{
    std::string error;
    std::unique_ptr<XvfbServer> server = XvfbServer::Start(&error, "320x240x24", {});
    ASSERT_NE(server, nullptr) << error;
    const std::unique_ptr<ChildProcess> program = ChildProcess::Start(
        {ZENTHAR_EXECUTABLE, "--root"}, {{"DISPLAY", server->Display()},
                                         {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                         {"XSCREENSAVER_WINDOW", std::nullopt},
                                         {"TRACE", std::nullopt},
                                         {"QT_LOGGING_RULES", "zenthar.view.debug=true"}});
    ASSERT_NE(program, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (program->Stderr().find("OnPaint") == std::string::npos && program->Running() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_NE(program->Stderr().find("OnPaint"), std::string::npos) << program->Stderr();

    server.reset();

    EXPECT_EQ(program->Wait(10s), 1);
    const std::string err = program->Stderr();
    const std::string line = "zenthar: lost the connection to the X server\n";
    ASSERT_GE(err.size(), line.size()) << err;
    EXPECT_EQ(err.substr(err.size() - line.size()), line) << err;
}

class ScreensaverStopTest : public ScreensaverGuiTest,
                            public ::testing::WithParamInterface<StopCase> {};

TEST_P(ScreensaverStopTest, EndsWithStatusZeroAndNothingOnStderr)
{
    const unsigned long window = MakeWindow(0, 0, 200, 150);
    ASSERT_NO_FATAL_FAILURE(Start({"--window-id", Hex(window)}));
    ASSERT_TRUE(WaitUntilCovered(Screen().Rect(window), 10s));

    ASSERT_NO_FATAL_FAILURE(SendStops(*program, GetParam()));
    EXPECT_EQ(program->Wait(3s), 0);
    EXPECT_EQ(program->Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, ScreensaverStopTest, StopCases(), CaseName());

// One letter for each tick (T) and each paint (P) that the view traced in
// text, in order; each paint draws the scene's next frame.
std::string TicksAndPaints(const std::string& text)
{
    std::string letters;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line == "zenthar.view: CChildView::OnTimer")
            letters += 'T';
        else if (line == "zenthar.view: OnPaint")
            letters += 'P';
        at = end + 1;
    }
    return letters;
}

// A daemon may stop a hack (SIGSTOP) and let it go on (SIGCONT). The ticks
// it missed meanwhile are not made up for: the frames go on one a tick at
// the usual rate, the next frame after the one shown when it stopped.
TEST_F(ScreensaverGuiTest, GoesOnAfterAStopWithoutCatchingUpOnTheTicksItMissed)
{
    const unsigned long window = MakeWindow(0, 0, 160, 120);
    ASSERT_NO_FATAL_FAILURE(
        Start({"--window-id", Hex(window)}, {{"QT_LOGGING_RULES", "zenthar.view.debug=true"}}));
    ASSERT_TRUE(WaitUntilCovered(Screen().Rect(window), 10s));
    std::this_thread::sleep_for(300ms);

    ASSERT_TRUE(program->Signal(SIGSTOP));
    // The stop takes hold before the signal returns to the process, which
    // never writes half a line: what is traced a moment later is all of it.
    std::this_thread::sleep_for(100ms);
    const std::string beforeStop = program->Stderr();
    std::this_thread::sleep_for(2s);
    ASSERT_EQ(program->Stderr(), beforeStop) << "the program ran on while stopped";

    ASSERT_TRUE(program->Signal(SIGCONT));
    const auto continued = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(300ms);
    const std::string err = program->Stderr();
    const std::chrono::duration<double, std::milli> since =
        std::chrono::steady_clock::now() - continued;

    ASSERT_EQ(err.compare(0, beforeStop.size(), beforeStop), 0);
    const std::string after = TicksAndPaints(err.substr(beforeStop.size()));
    const int ticks = Occurrences(after, "T");
    // One tick at once for the time stopped, then one every 50 ms; the 40
    // missed while stopped must not come in a burst.
    EXPECT_GE(ticks, 1) << "no tick after SIGCONT";
    EXPECT_LE(ticks, static_cast<int>(since.count() / 50) + 3)
        << ticks << " ticks in the " << since.count() << " ms after SIGCONT";
    // Each tick paints the next frame, with no frame skipped or painted twice,
    // from the last few before the stop on: a stop between a tick and its
    // paint leaves that paint to come first.
    const std::string before = TicksAndPaints(beforeStop);
    const std::size_t from = before.rfind('T', before.size() > 6 ? before.size() - 6 : 0);
    ASSERT_NE(from, std::string::npos) << "no tick before the stop";
    const std::string steady = before.substr(from) + after;
    for (std::size_t i = 0; i < steady.size(); ++i)
        ASSERT_EQ(steady[i], i % 2 == 0 ? 'T' : 'P')
            << "at " << i << " of " << steady << ", stopped after " << before.size() - from;

    EXPECT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->Wait(5s), 0);
}

// The view's timer ticks a second, as the trace counts them, with and without
// --delay: the picture moves one step a tick.
struct TickRateCase : NamedCase {
    std::vector<std::string> args;
    double fewest;
    double most;
};

class ScreensaverTickRateTest : public ScreensaverGuiTest,
                                public ::testing::WithParamInterface<TickRateCase> {};

TEST_P(ScreensaverTickRateTest, TicksAsOftenAsTheDelaySays)
{
    const TickRateCase& c = GetParam();
    const unsigned long window = MakeWindow(0, 0, 160, 120);
    std::vector<std::string> args{"--window-id", Hex(window)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_NO_FATAL_FAILURE(Start(args, {{"QT_LOGGING_RULES", "zenthar.view.debug=true"}}));
    ASSERT_TRUE(WaitUntilCovered(Screen().Rect(window), 10s));

    const auto start = std::chrono::steady_clock::now();
    const int ticksBefore = Occurrences(program->Stderr(), kTick);
    std::this_thread::sleep_for(1s);
    const int ticks = Occurrences(program->Stderr(), kTick) - ticksBefore;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double rate = ticks / took.count();
    EXPECT_GE(rate, c.fewest) << ticks << " ticks in " << took.count() << " s";
    EXPECT_LE(rate, c.most) << ticks << " ticks in " << took.count() << " s";

    // However fast it ticks, a stop still gets through.
    EXPECT_TRUE(program->Signal(SIGTERM));
    EXPECT_EQ(program->Wait(5s), 0);
}

// Generous bounds: the machine may be busy with other tests.
INSTANTIATE_TEST_SUITE_P(
    Delays, ScreensaverTickRateTest,
    ::testing::Values(TickRateCase{{"Default"}, {}, 13, 30},
                      TickRateCase{{"TenthOfASecond"}, {"-delay", "100000"}, 5, 12},
                      // Never below 1 ms: as fast as frames are drawn, up to 1000 a second.
                      TickRateCase{{"Zero"}, {"--delay=0"}, 40, 1100}),
    CaseName());

// Bad input: the exact line and status, with nothing drawn.
struct BadInputCase : NamedCase {
    std::vector<std::string> args;
    ChildProcess::Environment environment;
    int status = 0;
    std::string err;
};

class ScreensaverBadInputTest : public ScreensaverGuiTest,
                                public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(ScreensaverBadInputTest, OneLineAndTheStatus)
{
    const BadInputCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(c.args, c.environment));
    EXPECT_EQ(program->Wait(10s), c.status);
    EXPECT_EQ(program->Stderr(), c.err);
}

const std::string kHint = "; try 'zenthar --help'\n";
const std::string kMalformedVariable = "zenthar: malformed XSCREENSAVER_WINDOW '";

INSTANTIATE_TEST_SUITE_P(
    Ids, ScreensaverBadInputTest,
    ::testing::Values(
        BadInputCase{{"OptionNotANumber"},
                     {"--window-id", "root"},
                     {},
                     2,
                     "zenthar: malformed window id 'root' (0x... or decimal)" + kHint},
        BadInputCase{{"OptionHexWithoutDigits"},
                     {"-window-id", "0x"},
                     {},
                     2,
                     "zenthar: malformed window id '0x' (0x... or decimal)" + kHint},
        BadInputCase{{"OptionNegative"},
                     {"--window-id=-5"},
                     {},
                     2,
                     "zenthar: malformed window id '-5' (0x... or decimal)" + kHint},
        BadInputCase{{"OptionZero"},
                     {"--window-id", "0"},
                     {},
                     2,
                     "zenthar: malformed window id '0' (0x... or decimal)" + kHint},
        BadInputCase{{"OptionMissing"},
                     {"--window-id"},
                     {},
                     2,
                     "zenthar: option '--window-id' needs a window id" + kHint},
        BadInputCase{{"OptionBesideRootAndVariable"},
                     {"--window-id", "0x1fffffff", "-root"},
                     {{"XSCREENSAVER_WINDOW", "junk"}},
                     1,
                     "zenthar: window 0x1fffffff does not exist\n"},
        BadInputCase{{"OptionNoSuchWindow"},
                     {"--window-id", "0x1fffffff"},
                     {},
                     1,
                     "zenthar: window 0x1fffffff does not exist\n"},
        BadInputCase{{"VariableJunk"},
                     {"--root"},
                     {{"XSCREENSAVER_WINDOW", "0x40000g"}},
                     2,
                     kMalformedVariable + "0x40000g' (0x... or decimal)\n"},
        BadInputCase{{"VariableSpace"},
                     {"--root"},
                     {{"XSCREENSAVER_WINDOW", " 4194312"}},
                     2,
                     kMalformedVariable + " 4194312' (0x... or decimal)\n"},
        BadInputCase{{"VariableTooLarge"},
                     {"--root"},
                     {{"XSCREENSAVER_WINDOW", "0x100000000"}},
                     2,
                     kMalformedVariable + "0x100000000' (0x... or decimal)\n"},
        BadInputCase{{"VariableNoSuchWindow"},
                     {"-root"},
                     {{"XSCREENSAVER_WINDOW", "0x1ffffffe"}},
                     1,
                     "zenthar: window 0x1ffffffe does not exist\n"},
        // The option's window wins: the variable is only read for --root.
        BadInputCase{{"VariableIgnoredBesideOption"},
                     {"--window-id", "0x1fffffff"},
                     {{"XSCREENSAVER_WINDOW", "junk"}},
                     1,
                     "zenthar: window 0x1fffffff does not exist\n"},
        BadInputCase{{"NoDisplay"},
                     {"--root"},
                     {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
                     1,
                     "zenthar: screensaver mode needs X11: DISPLAY is not set\n"},
        BadInputCase{{"WaylandSession"},
                     {"--window-id", "0x400008"},
                     {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-0"}},
                     1,
                     "zenthar: screensaver mode needs X11, and this Wayland session has no X "
                     "display (DISPLAY is not set)\n"},
        BadInputCase{{"NoFontForFps"},
                     {"--root", "--fps"},
                     {{"FONTCONFIG_FILE", ZENTHAR_TEST_NO_FONTS_CONF}},
                     1,
                     "zenthar: --fps needs a monospaced font, and none is installed\n"},
        BadInputCase{{"DisplayUnreachable"},
                     {"--root"},
                     {{"DISPLAY", ":9999"}},
                     1,
                     "zenthar: cannot open display \":9999\"\n"}),
    CaseName());

} // namespace
