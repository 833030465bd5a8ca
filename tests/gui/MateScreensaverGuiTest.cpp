// The program as a theme of MATE's screensaver (Debian's mate-screensaver),
// on a private Xvfb. The build is installed for /usr into the test's folder,
// and the theme it installs (applications/screensavers/zenthar.desktop) is
// what the daemon and its preferences find, through XDG_DATA_DIRS. They run
// only commands from the hack folders they know, such as
// /usr/libexec/xscreensaver: in a mount namespace of their own that folder
// is one of the test's, where the hack (a wrapper that keeps each run's
// window and exit status, CHackRuns) starts the installed program. The daemon
// runs as an unprivileged user, nobody under root, with a D-Bus session of its
// own and its settings in dconf: the one theme chosen, as its preferences
// would save it. Activating it must show the scene moving in the window it
// gives the program through XSCREENSAVER_WINDOW; deactivating it must end
// the program with status 0 and take the scene off the screen. The
// preferences must preview the scene in their window, and end it with
// status 0 when they close.

#include "ChildProcess.h"
#include "HackRuns.h"
#include "PrivateDisplay.h"
#include "SuppressionCopies.h"
#include "TempDir.h"
#include "UnprivilegedUser.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The theme's name in the daemon's settings: its file, under the menu's
// screensavers folder.
const std::string kTheme = "screensavers-zenthar";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A word for the shell, in single quotes.
std::string Quoted(const std::string& word)
{
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class MateScreensaverGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        display = PrivateDisplay::Start(DisplayKind::X11, &error);
        ASSERT_NE(display, nullptr) << error;
        chmod(folder.Path().c_str(), 0755);

        // As the package installs it.
        root = folder.File("root");
        const std::unique_ptr<ChildProcess> install = ChildProcess::Start(
            {"cmake", "--install", ZENTHAR_BUILD_DIR, "--prefix", "/usr"}, {{"DESTDIR", root}});
        ASSERT_NE(install, nullptr);
        ASSERT_EQ(install->Wait(120s), 0) << install->Stderr();
        theme = root + "/usr/share/applications/screensavers/zenthar.desktop";
        ASSERT_TRUE(std::filesystem::exists(theme)) << "no theme installed";

        home = folder.File("home");
        hacks = folder.File("hacks");
        std::filesystem::create_directory(home);
        std::filesystem::create_directory(hacks);
        runs = std::make_unique<CHackRuns>(home + "/hack.sh");
        // The daemon hands its hacks only a few variables of its own.
        ChildProcess::Environment hackEnvironment;
        CopySuppressionsFor(&hackEnvironment, folder.Path());
        std::ofstream hack(hacks + "/zenthar");
        hack << "#!/bin/sh\nexport LIBGL_ALWAYS_SOFTWARE=1\n";
        for (const auto& [name, value] : hackEnvironment)
            hack << "export " << name << "=" << Quoted(value.value_or("")) << "\n";
        hack << "exec " << runs->Wrapper() << " " << root << "/usr/bin/zenthar \"$@\"\n";
        hack.close();
        chmod((hacks + "/zenthar").c_str(), 0755);

        std::ofstream(home + "/session.sh")
            << "#!/bin/sh\n"
               "printf %s \"$DBUS_SESSION_BUS_ADDRESS\" >\"$HOME/bus.new\" && "
               "mv \"$HOME/bus.new\" \"$HOME/bus\"\n"
               "gsettings set org.mate.screensaver themes \"['"
            << kTheme
            << "']\" &&\n"
               "gsettings set org.mate.screensaver mode single &&\n"
               "gsettings set org.mate.screensaver lock-enabled false || exit 1\n"
               "exec mate-screensaver --no-daemon\n";
        chmod((home + "/session.sh").c_str(), 0755);

        ASSERT_NO_FATAL_FAILURE(RunAsNobodyUnderRoot({home}, &asUser));

        daemon = InNamespace({"dbus-run-session", "--", home + "/session.sh"});
        ASSERT_NE(daemon, nullptr);
        // Ready once it answers on its bus.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!std::filesystem::exists(home + "/bus") || Command("--query") != 0) {
            ASSERT_TRUE(daemon->Running()) << "the daemon ended: " << daemon->Stderr();
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << daemon->Stderr();
            std::this_thread::sleep_for(100ms);
        }
    }

    void TearDown() override
    {
        if (daemon && daemon->Running()) {
            Command("--exit");
            daemon->Wait(10s);
        }
        daemon.reset();
        display.reset();
    }

    // argv as the daemon's user, with its home, its settings and the
    // display; in its own mount namespace, whose /usr/libexec/xscreensaver
    // is the test's hack folder.
    std::unique_ptr<ChildProcess> InNamespace(const std::vector<std::string>& argv)
    {
        std::vector<std::string> full{"unshare", "--mount"};
        if (geteuid() != 0)
            full.push_back("--map-root-user");
        full.insert(full.end(), {"sh", "-c",
                                 "mount --make-rprivate / && mount --bind \"$0\" "
                                 "/usr/libexec/xscreensaver && exec \"$@\"",
                                 hacks});
        full.insert(full.end(), asUser.begin(), asUser.end());
        full.insert(full.end(), argv.begin(), argv.end());
        return ChildProcess::Start(full, Environment());
    }

    // argv as the daemon's user, on its bus.
    std::unique_ptr<ChildProcess> OnBus(const std::vector<std::string>& argv)
    {
        std::vector<std::string> full = asUser;
        full.insert(full.end(), argv.begin(), argv.end());
        ChildProcess::Environment environment = Environment();
        environment["DBUS_SESSION_BUS_ADDRESS"] = ReadFile(home + "/bus");
        return ChildProcess::Start(full, environment);
    }

    ChildProcess::Environment Environment() const
    {
        ChildProcess::Environment environment = display->Environment();
        environment["HOME"] = home;
        environment["XDG_DATA_DIRS"] = root + "/usr/share:/usr/share";
        environment["XDG_CURRENT_DESKTOP"] = "MATE";
        // Neither the desktop's file system nor its accessibility bus,
        // which the bus would otherwise start for the daemon.
        environment["GIO_USE_VFS"] = "local";
        environment["NO_AT_BRIDGE"] = "1";
        // Root's runtime folder is closed to nobody; dconf does without.
        environment["XDG_RUNTIME_DIR"] = std::nullopt;
        environment["DBUS_SESSION_BUS_ADDRESS"] = std::nullopt;
        environment["XSCREENSAVER_WINDOW"] = std::nullopt;
        return environment;
    }

    std::optional<int> Command(const std::string& what)
    {
        const std::unique_ptr<ChildProcess> command = OnBus({"mate-screensaver-command", what});
        return command ? command->Wait(10s) : std::nullopt;
    }

    XScreen& Screen() { return display->Screen(); }
    bool SphereIn(const WindowRect& rect) { return Screen().AnyPixel(rect, IsSphereColour); }

    // Waits until the sphere shows in the window of the one run so far.
    ::testing::AssertionResult SphereInTheRunsWindow(std::chrono::seconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::map<int, CHackRuns::Run> started;
        for (;; std::this_thread::sleep_for(100ms)) {
            started = runs->Runs();
            if (started.size() == 1 && started.begin()->second.window != 0 &&
                SphereIn(Screen().Rect(started.begin()->second.window)))
                return ::testing::AssertionSuccess();
            if (std::chrono::steady_clock::now() >= deadline)
                break;
        }
        return ::testing::AssertionFailure()
               << started.size() << " runs; daemon: " << daemon->Stderr();
    }

    TempDir folder{"zenthar-mate"};
    std::unique_ptr<PrivateDisplay> display;
    std::string root;
    std::string theme;
    std::string home;
    std::string hacks;
    std::unique_ptr<CHackRuns> runs;
    std::vector<std::string> asUser;
    std::unique_ptr<ChildProcess> daemon;
};

TEST_F(MateScreensaverGuiTest, ThemeRunsTheHackAsTheDaemonsOwnHacksDo)
{
    const std::string entry = ReadFile(theme);
    for (const char* line : {"Exec=/usr/libexec/xscreensaver/zenthar --root\n",
                             "TryExec=/usr/libexec/xscreensaver/zenthar\n",
                             "Categories=Screensaver;\n", "OnlyShowIn=MATE;\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << "no line " << line << "in\n" << entry;
    // The hack's link leads to the installed program.
    EXPECT_EQ(std::filesystem::canonical(root + "/usr/libexec/xscreensaver/zenthar"),
              std::filesystem::canonical(root + "/usr/bin/zenthar"));
}

TEST_F(MateScreensaverGuiTest, ActivateShowsTheMovingSceneAndDeactivateEndsTheProgramCleanly)
{
    const WindowRect screen = Screen().RootRect();
    ASSERT_FALSE(SphereIn(screen));

    ASSERT_EQ(Command("--activate"), 0);
    ASSERT_TRUE(SphereInTheRunsWindow(30s));
    const CHackRuns::Run run = runs->Runs().begin()->second;
    EXPECT_NE(run.args.find("/usr/bin/zenthar --root"), std::string::npos) << run.args;
    // Still moving: two pictures a while apart differ.
    const ScreenImage before = Screen().Grab(screen);
    std::this_thread::sleep_for(500ms);
    EXPECT_NE(before.rgb, Screen().Grab(screen).rgb) << "the scene stands still";

    ASSERT_EQ(Command("--deactivate"), 0);
    EXPECT_TRUE(runs->AllEnded(10s)) << "the program still runs";
    ASSERT_EQ(runs->Runs().size(), 1u) << "the daemon's starts of the program";
    EXPECT_EQ(runs->Runs().begin()->second.status, "0\n") << "the program's exit status";
    bool gone = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         !gone && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms))
        gone = !SphereIn(screen);
    EXPECT_TRUE(gone) << "the sphere is left on the screen";
}

TEST_F(MateScreensaverGuiTest, PreferencesPreviewTheSceneUntilTheyClose)
{
    const std::unique_ptr<ChildProcess> preferences =
        InNamespace({"env", "DBUS_SESSION_BUS_ADDRESS=" + ReadFile(home + "/bus"),
                     "mate-screensaver-preferences"});
    ASSERT_NE(preferences, nullptr);
    const std::optional<unsigned long> dialog = Screen().FindWindow("Screensaver Preferences", 30s);
    ASSERT_TRUE(dialog) << "no preferences window: " << preferences->Stderr();

    ASSERT_TRUE(SphereInTheRunsWindow(30s)) << "preferences: " << preferences->Stderr();
    const CHackRuns::Run run = runs->Runs().begin()->second;
    // The preview lies within the preferences' window.
    const WindowRect pane = Screen().Rect(run.window);
    const WindowRect frame = Screen().Rect(*dialog);
    EXPECT_TRUE(pane.x >= frame.x && pane.y >= frame.y &&
                pane.x + pane.width <= frame.x + frame.width &&
                pane.y + pane.height <= frame.y + frame.height)
        << "preview " << pane.width << "x" << pane.height << " at " << pane.x << "," << pane.y
        << " beyond the preferences' window";

    Screen().Close(*dialog);
    EXPECT_EQ(preferences->Wait(10s), 0) << preferences->Stderr();
    EXPECT_TRUE(runs->AllEnded(10s)) << "the preview still runs";
    EXPECT_EQ(runs->Runs().begin()->second.status, "0\n") << "the program's exit status";
}

} // namespace
