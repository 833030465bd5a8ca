// A headless sway of the test's own, ready once its socket appears in its
// runtime directory (it picks the name itself).

#include "SwayServer.h"

#include "WlrootsHeadless.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The socket in dir whose name starts with prefix, or empty while there is
// none.
std::string FindSocket(const std::string& dir, const std::string& prefix)
{
    // With an error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        // The type counts too: libwayland puts a plain "wayland-1.lock" beside the socket
        // "wayland-1".
        if (name.rfind(prefix, 0) == 0 && entry.is_socket(error))
            return name;
    }
    return std::string();
}

} // namespace

SwayServer::SwayServer(pid_t pid, std::string runtimeDir, std::string socket)
    : ForkedServer(pid), runtimeDir(std::move(runtimeDir)), socket(std::move(socket))
{
}

// Searches again at each call, because Start waits for the Wayland socket only and this one may
// appear later.
std::string SwayServer::IpcSocket() const
{
    const std::string name = FindSocket(runtimeDir, "sway-ipc.");
    return name.empty() ? name : runtimeDir + "/" + name;
}

std::unique_ptr<SwayServer> SwayServer::Start(const std::vector<std::string>& asUser,
                                              const std::string& home,
                                              const std::string& runtimeDir, std::string* error)
{
    const std::string configPath = home + "/sway.config";
    const std::string logPath = home + "/sway.log";
    if (!WriteFile(configPath,
                   "output HEADLESS-1 mode " + std::to_string(kWidth) + "x" +
                       std::to_string(kHeight) + "\ndefault_border none\n",
                   error))
        return nullptr;
    // The server's streams go to /dev/null: a shell between keeps its log.
    // While a window has yet to take the size of its tile, sway holds on to
    // the buffer it showed before; weston-simple-shm, which has only two,
    // then gives up. Without atomic layout changes sway lets go at once.
    std::vector<std::string> args = asUser;
    args.insert(args.end(),
                {"sh", "-c", "exec sway -D noatomic -c \"$0\" 2>\"$1\"", configPath, logPath});
    const pid_t pid = Fork(
        args,
        [&] {
            SetWlrootsHeadlessEnvironment(home, runtimeDir);
            unsetenv("SWAYSOCK");
        },
        error);
    if (pid < 0)
        return nullptr;

    std::string socket;
    const auto found = [&] { return !(socket = FindSocket(runtimeDir, "wayland-")).empty(); };
    if (!AwaitReady(pid, found, "sway", "sway", logPath, "made no socket", error))
        return nullptr;
    return std::unique_ptr<SwayServer>(new SwayServer(pid, runtimeDir, socket));
}
