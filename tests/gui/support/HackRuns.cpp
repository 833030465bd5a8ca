/*
 * Records each run of a hack through files that a shell wrapper leaves beside itself, and reads
 * them back for the tests. The constructor writes the wrapper, which whoever starts the hack runs
 * with the real command as its arguments. Runs() rebuilds its map from the folder on each call,
 * and AllEnded() polls it, so the files are the only state shared with the wrapper.
 */
#include "HackRuns.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace {

// A trapped signal makes wait return early with a status above 128, so the loop waits again until
// the child is gone and keeps its real status. The window and status files are renamed into place,
// so a reader never sees them half written. The arguments are written before the window file,
// which is what makes a run visible.
const char* const kWrapper = R"(#!/bin/sh
# Forwards the daemon's stop to the program and keeps, for each run, the
# window the daemon gave it and its exit status, named by its pid.
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
"$@" &
child=$!
echo "$*" >"$0.$child.args"
echo "$XSCREENSAVER_WINDOW" >"$0.$child.window.new" && mv "$0.$child.window.new" "$0.$child.window"
status=255
while kill -0 "$child" 2>/dev/null; do
    wait "$child"
    status=$?
done
echo "$status" >"$0.$child.status.new" && mv "$0.$child.status.new" "$0.$child.status"
)";

// A file that does not exist reads as empty, which is how a run without a status file shows as
// still going.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

CHackRuns::CHackRuns(std::string path) : wrapper(std::move(path))
{
    std::ofstream(wrapper) << kWrapper;
    chmod(wrapper.c_str(), 0755);
}

std::map<int, CHackRuns::Run> CHackRuns::Runs() const
{
    std::map<int, Run> runs;
    const std::filesystem::path path(wrapper);
    const std::string prefix = path.filename().string() + ".";
    const std::string suffix = ".window";
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
        const std::string name = entry.path().filename().string();
        // For a wrapper hack.sh, "hack.sh.123.window" passes and gives pid 123, while
        // "hack.sh.123.window.new" fails on its suffix.
        if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() + suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string pid =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        Run& run = runs[std::stoi(pid)];
        // Base 0 takes decimal and 0x-prefixed numbers; an empty line gives 0.
        run.window = std::strtoul(ReadFile(entry.path().string()).c_str(), nullptr, 0);
        run.args = ReadFile(wrapper + "." + pid + ".args");
        run.status = ReadFile(wrapper + "." + pid + ".status");
    }
    return runs;
}

bool CHackRuns::AllEnded(std::chrono::seconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;; std::this_thread::sleep_for(50ms)) {
        const std::map<int, Run> runs = Runs();
        // Also true when no run has been recorded, so callers check the number of runs themselves.
        if (std::all_of(runs.begin(), runs.end(),
                        [](const auto& run) { return !run.second.status.empty(); }))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

unsigned long WindowIdIn(const std::string& args)
{
    const std::string option = "--window-id ";
    const std::size_t at = args.find(option);
    return at == std::string::npos ? 0
                                   : std::strtoul(args.c_str() + at + option.size(), nullptr, 0);
}
