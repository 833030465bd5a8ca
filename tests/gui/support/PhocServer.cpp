/*
 * Writes a configuration, starts phoc through a shell behind the asUser prefix and waits for its
 * Wayland socket to appear in runtimeDir. The object is made only after that wait succeeds; each
 * earlier failure returns null.
 */
#include "PhocServer.h"

#include "WlrootsHeadless.h"

#include <cstdlib>
#include <filesystem>

std::unique_ptr<PhocServer> PhocServer::Start(const std::vector<std::string>& asUser,
                                              const std::string& home,
                                              const std::string& runtimeDir, std::string* error)
{
    const std::string configPath = home + "/phoc.ini";
    const std::string logPath = home + "/phoc.log";
    if (!WriteFile(configPath, "[core]\nxwayland=false\n", error))
        return nullptr;
    // Its runtime directory is its own: the first name it takes is this.
    const std::string socket = "wayland-0";
    std::vector<std::string> args = asUser;
    // The shell takes configPath as $0 and logPath as $1, so spaces in either need no further
    // quoting. With exec, phoc replaces the shell and keeps its pid.
    args.insert(args.end(), {"sh", "-c", "exec phoc -C \"$0\" 2>\"$1\"", configPath, logPath});
    const pid_t pid = Fork(
        args,
        [&] {
            SetWlrootsHeadlessEnvironment(home, runtimeDir);
            setenv("WLR_RENDERER", "pixman", 1);
            // Its settings from their defaults, with no session bus to ask.
            setenv("GSETTINGS_BACKEND", "memory", 1);
        },
        error);
    if (pid < 0)
        return nullptr;
    // With the error code, a path that does not exist yet counts as not ready instead of throwing.
    const auto found = [&] {
        std::error_code ignored;
        return std::filesystem::is_socket(runtimeDir + "/" + socket, ignored);
    };
    if (!AwaitReady(pid, found, "phoc", "phoc", logPath, "made no socket", error))
        return nullptr;
    return std::unique_ptr<PhocServer>(new PhocServer(pid, socket));
}
