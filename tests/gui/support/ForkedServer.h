#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// A server the test starts: forked, not spawned, so that it is told to end
// with the test process, also when that process dies without cleaning up.
// Stopped on destruction: asked to end, and killed if it has not within two
// seconds.
class ForkedServer {
public:
    ForkedServer(const ForkedServer&) = delete;
    ForkedServer& operator=(const ForkedServer&) = delete;

protected:
    explicit ForkedServer(pid_t pid) : pid(pid) {}
    ~ForkedServer();

    // Starts argv with its standard streams on /dev/null; inChild runs in the
    // child just before the program replaces it. The test must have no other
    // threads yet. The server's pid, or -1 with the reason in *error.
    static pid_t Fork(const std::vector<std::string>& argv, const std::function<void()>& inChild,
                      std::string* error);
    // For a server that did not come up.
    static void Stop(pid_t pid);
    // Writes a server's configuration file; false, with *error naming the
    // file, when it cannot.
    static bool WriteFile(const std::string& path, const std::string& text, std::string* error);
    // The end of a server's log, for the reason it did not come up.
    static std::string LogTail(const std::string& path);
    // Waits until ready() holds, as long as a server may take to start.
    // False, with *error naming the server and the end of its log at
    // logPath, when it ended first (package: what brings it) or is not
    // ready in time (notReady: what it did not do); it is stopped then.
    static bool AwaitReady(pid_t pid, const std::function<bool()>& ready, const std::string& name,
                           const std::string& package, const std::string& logPath,
                           const std::string& notReady, std::string* error);
    // Starts an X server with "-displayfd" added to argv, so that it picks a
    // free display number itself (parallel tests never collide), and waits
    // until it accepts clients. ":N" and its pid, or an empty name with the
    // reason in *error.
    static std::string StartX(std::vector<std::string> argv, pid_t* pid, std::string* error);

private:
    pid_t pid;
};
