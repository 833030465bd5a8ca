// The program as a hack of the real screensaver daemon (Debian's
// xscreensaver), on a private Xvfb: the daemon's ~/.xscreensaver lists the
// built program with --root; activating the daemon must show the sphere on
// the screen, and deactivating it must end the program with status 0 and
// leave no window of ours. The daemon refuses to run as root, so under root
// it runs as the user nobody, with a home of its own in the test's folder.
// A small shell wrapper between the daemon and the program keeps the exit
// status, which only the daemon could otherwise see. The daemon's user may
// not reach the build tree (a clone under /root): the programs and the
// sanitizer's suppression files go into the test's folder first.

#include "ChildProcess.h"
#include "PrivateDisplay.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

const char* const kWrapper = R"(#!/bin/sh
# Forwards the daemon's stop to the program and keeps its exit status.
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
"$@" &
child=$!
status=255
while kill -0 "$child" 2>/dev/null; do
    wait "$child"
    status=$?
done
echo "$status" >"$0.status.new" && mv "$0.status.new" "$0.status"
)";

// Copies what an option list such as "a=1:suppressions=/x/y.supp" names as
// suppression files into folder, and gives the list naming the copies.
std::string WithCopiedSuppressions(const std::string& options, const std::string& folder)
{
    static int copies = 0;
    std::string result;
    std::istringstream items(options);
    for (std::string item; std::getline(items, item, ':');) {
        const std::string key = "suppressions=";
        if (item.rfind(key, 0) == 0 && std::filesystem::exists(item.substr(key.size()))) {
            const std::string copy = folder + "/suppressions-" + std::to_string(++copies);
            std::filesystem::copy_file(item.substr(key.size()), copy);
            chmod(copy.c_str(), 0644);
            item = key + copy;
        }
        result += (result.empty() ? "" : ":") + item;
    }
    return result;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class XscreensaverGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        display = PrivateDisplay::Start(DisplayKind::X11, &error);
        ASSERT_NE(display, nullptr) << error;

        home = folder.File("home");
        std::filesystem::create_directory(home);
        // zenthar finds zenthar-window beside itself.
        const std::filesystem::path built(ZENTHAR_EXECUTABLE);
        const std::string program = folder.File("zenthar");
        for (const char* name : {"zenthar", "zenthar-window"})
            std::filesystem::copy_file(built.parent_path() / name, folder.File(name));

        wrapper = home + "/hack.sh";
        std::ofstream(wrapper) << kWrapper;
        std::ofstream(home + "/.xscreensaver")
            << "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nfade: False\n"
               "unfade: False\nsplash: False\n"
               "programs: "
            << wrapper << " " << program << " --root \\n\n";
        chmod(folder.Path().c_str(), 0755);
        chmod(wrapper.c_str(), 0755);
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
        display.reset();
    }

    // argv as the daemon's user, with its home and the display.
    std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& argv)
    {
        std::vector<std::string> full = asUser;
        full.insert(full.end(), {"env", "HOME=" + home});
        full.insert(full.end(), argv.begin(), argv.end());
        ChildProcess::Environment environment = display->Environment();
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            const auto set = environment.find(name);
            const char* inherited = std::getenv(name);
            const std::string options = set != environment.end() && set->second ? *set->second
                                        : inherited != nullptr                  ? inherited
                                                                                : "";
            if (!options.empty())
                environment[name] = WithCopiedSuppressions(options, folder.Path());
        }
        // Root's runtime folder is closed to nobody; the daemon needs none.
        environment["XDG_RUNTIME_DIR"] = std::nullopt;
        environment["XSCREENSAVER_WINDOW"] = std::nullopt;
        return ChildProcess::Start(full, environment);
    }

    std::optional<int> Command(const std::string& what)
    {
        const std::unique_ptr<ChildProcess> command = Run({"xscreensaver-command", what});
        return command ? command->Wait(10s) : std::nullopt;
    }

    std::vector<unsigned long> ViewableTopLevels()
    {
        std::vector<unsigned long> shown;
        for (unsigned long window : display->Screen().TopLevels()) {
            if (display->Screen().IsShown(window))
                shown.push_back(window);
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    bool SphereOnScreen()
    {
        XScreen& screen = display->Screen();
        return screen.AnyPixel(screen.RootRect(), IsSphereColour);
    }

    TempDir folder{"zenthar-xscreensaver"};
    std::unique_ptr<PrivateDisplay> display;
    std::string home;
    std::string wrapper;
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
    const std::string statusFile = wrapper + ".status";
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         !std::filesystem::exists(statusFile) && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(50ms)) {
    }
    EXPECT_EQ(ReadFile(statusFile), "0\n") << "the program's exit status";

    // The daemon takes its own window down after its hack has gone.
    bool gone = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         !gone && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms))
        gone = !SphereOnScreen() && ViewableTopLevels() == before;
    EXPECT_TRUE(gone) << "a window or the sphere is left on the screen";
}

} // namespace
