// The program as a hack of the real screensaver daemon (Debian's
// xscreensaver), on a private Xvfb: the daemon's ~/.xscreensaver lists the
// built program with --root; activating the daemon must show the sphere on
// the screen, and deactivating it must end the program with status 0 and
// leave no window of ours. The daemon refuses to run as root, so under root
// it runs as the user nobody, with a home of its own in the test's folder.
// A small shell wrapper between the daemon and the program keeps the exit
// status (CHackRuns). The daemon's user may not reach the build tree (a
// clone under /root): the programs and the sanitizer's suppression files go
// into the test's folder first.
// With two monitors of different sizes (Xephyr with Xinerama, nested in the
// Xvfb) the daemon runs one program per monitor, each in a window of its
// monitor's size. The daemon's settings dialog, too, runs the program, in its
// preview pane, while the program is chosen in its list; a second hack,
// which draws nothing, is there to choose instead.

#include "ChildProcess.h"
#include "HackRuns.h"
#include "PrivateDisplay.h"
#include "SuppressionCopies.h"
#include "TempDir.h"
#include "UnprivilegedUser.h"
#include "Xdotool.h"
#include "XephyrServer.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

class XscreensaverGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        display = PrivateDisplay::Start(DisplayKind::X11, &error);
        ASSERT_NE(display, nullptr) << error;
        ASSERT_NO_FATAL_FAILURE(StartMonitors());

        home = folder.File("home");
        std::filesystem::create_directory(home);
        // zenthar finds zenthar-window beside itself.
        const std::filesystem::path built(ZENTHAR_EXECUTABLE);
        program = folder.File("zenthar");
        for (const char* name : {"zenthar", "zenthar-window"})
            std::filesystem::copy_file(built.parent_path() / name, folder.File(name));

        hackRuns = std::make_unique<CHackRuns>(home + "/hack.sh");
        const std::string& wrapper = hackRuns->Wrapper();
        std::ofstream(home + "/.xscreensaver")
            << "mode: one\nselected: " << selected
            << "\ntimeout: 0:30:00\nlock: False\nfade: False\n"
               "unfade: False\nsplash: False\n"
               "programs: \"Zenthar\" "
            << wrapper << " " << program << " --root \\n\\\n \"Stillness\" sleep 600 \\n\n";
        chmod(folder.Path().c_str(), 0755);
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr) << "no user nobody to run the daemon as";
            asUser = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                      "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"};
            for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
                ASSERT_EQ(chown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            ASSERT_EQ(chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }

        daemon = Run({"xscreensaver", "--no-splash"});
        ASSERT_NE(daemon, nullptr);
        // Ready once it answers.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (Command("-time") != 0) {
            ASSERT_TRUE(daemon->Running()) << "the daemon ended: " << daemon->Stderr();
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << daemon->Stderr();
            std::this_thread::sleep_for(100ms);
        }
    }

    void TearDown() override
    {
        if (daemon && daemon->Running()) {
            Command("-exit");
            daemon->Wait(5s);
        }
        daemon.reset();
        monitors.reset();
        nested.reset();
        display.reset();
    }

    // Where the daemon runs: the Xvfb, unless a test starts another server.
    virtual void StartMonitors() {}
    const std::string& DaemonDisplay() const
    {
        return nested ? nested->Display() : display->Name();
    }
    XScreen& Screen() { return monitors ? *monitors : display->Screen(); }

    // argv as the daemon's user, with its home and the display.
    std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& argv)
    {
        ChildProcess::Environment environment = display->Environment();
        environment["DISPLAY"] = DaemonDisplay();
        CopySuppressionsFor(&environment, folder.Path());
        // Root's runtime folder is closed to nobody; the daemon needs none.
        environment["XDG_RUNTIME_DIR"] = std::nullopt;
        environment["XSCREENSAVER_WINDOW"] = std::nullopt;
        return ChildProcess::Start(AsUserAtHome(asUser, home, argv), environment);
    }

    std::optional<int> Command(const std::string& what)
    {
        const std::unique_ptr<ChildProcess> command = Run({"xscreensaver-command", what});
        return command ? command->Wait(10s) : std::nullopt;
    }

    std::vector<unsigned long> ViewableTopLevels()
    {
        std::vector<unsigned long> shown;
        for (unsigned long window : Screen().TopLevels()) {
            if (Screen().IsShown(window))
                shown.push_back(window);
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    bool SphereOnScreen() { return SphereIn(Screen().RootRect()); }
    bool SphereIn(const WindowRect& rect) { return Screen().AnyPixel(rect, IsSphereColour); }

    std::map<int, CHackRuns::Run> Runs() const { return hackRuns->Runs(); }
    bool AllRunsEnded(std::chrono::seconds timeout) const { return hackRuns->AllEnded(timeout); }

    // Which of the listed hacks, ours first, the daemon and dialog start on.
    int selected = 0;
    TempDir folder{"zenthar-xscreensaver"};
    std::unique_ptr<PrivateDisplay> display;
    std::unique_ptr<XephyrServer> nested;
    std::unique_ptr<XScreen> monitors;
    std::string home;
    std::string program;
    std::unique_ptr<CHackRuns> hackRuns;
    std::vector<std::string> asUser;
    std::unique_ptr<ChildProcess> daemon;
};

TEST_F(XscreensaverGuiTest, ActivateShowsTheSphereAndDeactivateEndsTheProgramCleanly)
{
    const std::vector<unsigned long> before = ViewableTopLevels();
    ASSERT_FALSE(SphereOnScreen());

    ASSERT_EQ(Command("-activate"), 0);
    bool shown = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         !shown && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms))
        shown = SphereOnScreen();
    ASSERT_TRUE(shown) << "no sphere on the screen; daemon: " << daemon->Stderr();

    ASSERT_EQ(Command("-deactivate"), 0);
    EXPECT_TRUE(AllRunsEnded(10s)) << "the program still runs";
    const std::map<int, CHackRuns::Run> runs = Runs();
    ASSERT_EQ(runs.size(), 1u) << "the daemon's starts of the program";
    EXPECT_EQ(runs.begin()->second.status, "0\n") << "the program's exit status";

    // The daemon takes its own window down after its hack has gone.
    bool gone = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         !gone && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms))
        gone = !SphereOnScreen() && ViewableTopLevels() == before;
    EXPECT_TRUE(gone) << "a window or the sphere is left on the screen";
}

// The settings dialog, started on another hack, previews ours in its pane
// once the user picks it from the list, and ends it cleanly when the user
// picks another.
class XscreensaverSettingsGuiTest : public XscreensaverGuiTest {
protected:
    XscreensaverSettingsGuiTest() { selected = 1; }
};

TEST_F(XscreensaverSettingsGuiTest, PreviewPaneShowsTheSceneUntilAnotherHackIsChosen)
{
    // xdotool talks to the Xvfb.
    setenv("DISPLAY", display->Name().c_str(), 1);
    const std::unique_ptr<ChildProcess> settings = Run({"xscreensaver-settings"});
    ASSERT_NE(settings, nullptr);
    const std::optional<unsigned long> dialog =
        Screen().FindWindow("XScreenSaver: Stillness Settings", 30s);
    ASSERT_TRUE(dialog) << "no settings dialog: " << settings->Stderr();
    ASSERT_TRUE(Runs().empty()) << "ours runs before it is chosen";

    // A click in the list, left of the preview pane, gives it the keyboard;
    // typing then finds a hack by the start of its name. Escape closes that
    // search, where Return would start a full-screen preview.
    const WindowRect frame = Screen().Rect(*dialog);
    Screen().Focus(*dialog);
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(frame.x + frame.width / 12),
                         std::to_string(frame.y + frame.height / 2), "click", "1"}));
    const auto choose = [](const std::string& name) {
        return Xdotool({"type", "--delay", "80", name}) && Xdotool({"key", "Escape"});
    };
    ASSERT_TRUE(choose("Zenth"));

    std::map<int, CHackRuns::Run> runs;
    bool shown = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         !shown && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(100ms)) {
        runs = Runs();
        shown = runs.size() == 1 && WindowIdIn(runs.begin()->second.args) != 0 &&
                SphereIn(Screen().Rect(WindowIdIn(runs.begin()->second.args)));
    }
    ASSERT_EQ(runs.size(), 1u) << "the dialog's starts of the program; " << settings->Stderr();
    const CHackRuns::Run run = runs.begin()->second;
    ASSERT_NE(WindowIdIn(run.args), 0u) << "not started into the pane: " << run.args;
    EXPECT_TRUE(shown) << "no sphere in the preview pane; run " << run.args;

    ASSERT_TRUE(choose("Stillness"));
    EXPECT_TRUE(AllRunsEnded(10s)) << "the program still runs";
    runs = Runs();
    ASSERT_EQ(runs.size(), 1u) << "the dialog's starts of the program";
    EXPECT_EQ(runs.begin()->second.status, "0\n") << "the program's exit status";
}

// The monitors, left to right, as Xinerama shows them.
const WindowRect kLeftMonitor{0, 0, 1024, 768};
const WindowRect kRightMonitor{1024, 0, 800, 600};

std::string SizeOf(const WindowRect& rect)
{
    return std::to_string(rect.width) + "x" + std::to_string(rect.height);
}

std::string Describe(const WindowRect& rect)
{
    return SizeOf(rect) + "@" + std::to_string(rect.x) + "," + std::to_string(rect.y);
}

class XscreensaverTwoMonitorsGuiTest : public XscreensaverGuiTest {
protected:
    void StartMonitors() override
    {
        std::string error;
        nested = XephyrServer::Start(display->Name(), {SizeOf(kLeftMonitor), SizeOf(kRightMonitor)},
                                     &error);
        ASSERT_NE(nested, nullptr) << error;
        monitors = XScreen::Open(nested->Display());
        ASSERT_NE(monitors, nullptr) << "cannot open " << nested->Display();
    }
};

TEST_F(XscreensaverTwoMonitorsGuiTest, EachMonitorGetsAProgramOfItsOwnSizeAndBothEndCleanly)
{
    // What the daemon reads to place one hack per monitor.
    const std::unique_ptr<ChildProcess> xdpyinfo =
        ChildProcess::Start({"xdpyinfo", "-display", DaemonDisplay(), "-ext", "XINERAMA"}, {});
    ASSERT_NE(xdpyinfo, nullptr);
    ASSERT_EQ(xdpyinfo->Wait(10s), 0) << xdpyinfo->Stderr();
    const std::string heads = xdpyinfo->Stdout();
    ASSERT_NE(heads.find("head #0: 1024x768 @ 0,0"), std::string::npos) << heads;
    ASSERT_NE(heads.find("head #1: 800x600 @ 1024,0"), std::string::npos) << heads;
    ASSERT_EQ(heads.find("head #2"), std::string::npos) << heads;

    const std::vector<unsigned long> before = ViewableTopLevels();
    ASSERT_FALSE(SphereOnScreen());

    ASSERT_EQ(Command("-activate"), 0);
    bool shown = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 40s;
         !shown && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms))
        shown = Runs().size() >= 2 && SphereIn(kLeftMonitor) && SphereIn(kRightMonitor);
    ASSERT_TRUE(shown) << Runs().size() << " runs; the sphere on the left monitor "
                       << SphereIn(kLeftMonitor) << ", on the right " << SphereIn(kRightMonitor)
                       << "; daemon: " << daemon->Stderr();

    std::map<int, CHackRuns::Run> runs = Runs();
    ASSERT_EQ(runs.size(), 2u) << "the daemon's starts of the program";
    std::set<std::string> windows;
    for (const auto& [pid, run] : runs) {
        std::error_code ignored;
        EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ignored),
                  std::filesystem::canonical(program))
            << "run " << pid << " is not ours, or has ended with " << run.status;
        EXPECT_TRUE(Screen().IsShown(run.window)) << "run " << pid;
        windows.insert(Describe(Screen().Rect(run.window)));
    }
    EXPECT_EQ(windows, (std::set<std::string>{Describe(kLeftMonitor), Describe(kRightMonitor)}))
        << "each program's window must cover its own monitor";

    ASSERT_EQ(Command("-deactivate"), 0);
    EXPECT_TRUE(AllRunsEnded(10s)) << "a program still runs";
    runs = Runs();
    EXPECT_EQ(runs.size(), 2u) << "the daemon's starts of the program";
    for (const auto& [pid, run] : runs)
        EXPECT_EQ(run.status, "0\n") << "the exit status of run " << pid;

    bool gone = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         !gone && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms))
        gone = !SphereOnScreen() && ViewableTopLevels() == before;
    EXPECT_TRUE(gone) << "a window or the sphere is left on the screen";
}

} // namespace
