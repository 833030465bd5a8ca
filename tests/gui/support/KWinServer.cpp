// A headless KWin of the test's own, ready once it has started the program
// it is given to start: it does that only when its outputs and shell are up,
// and its socket comes much earlier.

#include "KWinServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

// The program's path on PATH, or empty when it is on none.
std::string FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

} // namespace

KWinServer::KWinServer(pid_t pid, std::string runtimeDir, std::string socket)
    : ForkedServer(pid), runtimeDir(std::move(runtimeDir)), socket(std::move(socket))
{
}

std::string KWinServer::OutputName(int index)
{
    return "Virtual-" + std::to_string(index);
}

std::unique_ptr<KWinServer> KWinServer::Start(const std::string& folder, const Outputs& outputs,
                                              std::string* error)
{
    const std::string installed = FindOnPath("kwin_wayland");
    if (installed.empty()) {
        *error = "no kwin_wayland on PATH (is the kwin-wayland package installed?)";
        return nullptr;
    }
    // The installed binary carries a file capability (cap_sys_resource). Where
    // the capability bounding set lacks it, as in many containers, exec
    // fails for root and user alike ("Operation not permitted"). A copy has
    // none and needs none.
    const std::string kwin = folder + "/kwin_wayland";
    std::error_code copyError;
    std::filesystem::copy_file(installed, kwin, std::filesystem::copy_options::overwrite_existing,
                               copyError);
    if (copyError) {
        *error = "cannot copy " + installed + ": " + copyError.message();
        return nullptr;
    }
    const std::string home = folder + "/kwin-home";
    const std::string runtimeDir = folder + "/kwin-run";
    std::filesystem::create_directories(home, copyError);
    std::filesystem::create_directories(runtimeDir, copyError);
    if (copyError || chmod(runtimeDir.c_str(), 0700) != 0) {
        *error = "cannot make KWin's folders in " + folder;
        return nullptr;
    }
    const std::string logPath = folder + "/kwin.log";
    const std::string started = folder + "/kwin-started";
    const std::string starter = folder + "/kwin-starter.sh";
    if (!WriteFile(starter, "#!/bin/sh\n: >'" + started + "'\n", error))
        return nullptr;
    chmod(starter.c_str(), 0755);

    const std::string socket = "zenthar-kwin-" + std::to_string(getpid());
    std::ostringstream scale;
    scale << outputs.scale;
    // KWin splits each program to start as a shell would: quoted, in case
    // the folder's name has a space. No lock screen: one that came up over
    // the outputs would hide what the tests look at.
    // The server's streams go to /dev/null: a shell between keeps its log.
    const std::vector<std::string> args{"sh",
                                        "-c",
                                        "log=$1; shift; exec \"$@\" 2>\"$log\"",
                                        "sh",
                                        logPath,
                                        kwin,
                                        "--virtual",
                                        "--width=" + std::to_string(outputs.width),
                                        "--height=" + std::to_string(outputs.height),
                                        "--scale=" + scale.str(),
                                        "--output-count=" + std::to_string(outputs.count),
                                        "--socket=" + socket,
                                        "--no-lockscreen",
                                        "'" + starter + "'"};
    const pid_t pid = Fork(
        args,
        [&] {
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
            // Nothing of the user's session: no bus to register on, and the
            // configuration it writes stays in its home.
            for (const char* name :
                 {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                  "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
                unsetenv(name);
        },
        error);
    if (pid < 0)
        return nullptr;

    const auto began = [&] { return access(started.c_str(), F_OK) == 0; };
    if (!AwaitReady(pid, began, "kwin_wayland", "kwin-wayland", logPath, "started nothing", error))
        return nullptr;
    return std::unique_ptr<KWinServer>(new KWinServer(pid, runtimeDir, socket));
}
