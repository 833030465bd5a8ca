// How long the real program takes to start on an X display of its own, a
// private Xvfb: until the sphere's colours show in its window (its first
// frame; grey menus and text do not count), and as a counter until that
// window is mapped. Each iteration launches the program, watches the screen every
// 5 ms, kills it and waits for its window to go. Run by hand or in CI:
// build/bench/zenthar_startup_bench

#include "ChildProcess.h"
#include "PrivateDisplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(5);
constexpr auto kTimeout = std::chrono::seconds(20);

std::unique_ptr<PrivateDisplay> display;
bool failed = false;

struct Startup {
    double mapped = 0;
    double firstFrame = 0;
};

// The display's own set-up, but the machine's fonts: the tests' reduced
// configuration would make start-up look cheaper than it is.
ChildProcess::Environment Environment()
{
    ChildProcess::Environment environment = display->Environment();
    environment["FONTCONFIG_FILE"] = std::nullopt;
    environment["QT_QPA_PLATFORM"] = std::nullopt;
    environment["QT_LOGGING_RULES"] = std::nullopt;
    return environment;
}

// A viewable top-level window, or 0. There is no other client and the last
// launch's window is gone, so any is the program's.
unsigned long ShownWindow(XScreen& screen)
{
    for (const unsigned long window : screen.TopLevels()) {
        if (screen.IsShown(window))
            return window;
    }
    return 0;
}

// Seconds from launch until the program's window is mapped and until it
// shows a coloured pixel, or the reason it did not get there.
std::optional<Startup> Watch(ChildProcess& program, Clock::time_point start, unsigned long* window,
                             std::string* error)
{
    XScreen& screen = display->Screen();
    Startup startup;
    WindowRect rect{};
    while (Clock::now() - start < kTimeout) {
        if (*window == 0) {
            *window = ShownWindow(screen);
            if (*window != 0) {
                startup.mapped = std::chrono::duration<double>(Clock::now() - start).count();
                rect = screen.Rect(*window);
            }
        }
        if (*window != 0 && screen.AnyPixel(rect, &IsSphereColour)) {
            startup.firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
            return startup;
        }
        if (!program.Running()) {
            *error = "the program ended early: " + program.Stderr();
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPoll);
    }
    *error = std::string(*window == 0 ? "no window" : "no sphere") + " within " +
             std::to_string(kTimeout.count()) + " s";
    return std::nullopt;
}

// One launch, watched, killed, and its window waited away so that the next
// launch finds none: a window id may be handed out again.
std::optional<Startup> Launch(std::string* error)
{
    const Clock::time_point start = Clock::now();
    std::unique_ptr<ChildProcess> program =
        ChildProcess::Start({ZENTHAR_EXECUTABLE}, Environment());
    if (!program) {
        *error = "cannot start " ZENTHAR_EXECUTABLE;
        return std::nullopt;
    }
    unsigned long window = 0;
    const std::optional<Startup> startup = Watch(*program, start, &window, error);
    program.reset();
    const Clock::time_point killed = Clock::now();
    while (window != 0 && display->Screen().IsShown(window)) {
        if (Clock::now() - killed > kTimeout) {
            *error = "the window stayed " + std::to_string(kTimeout.count()) +
                     " s after the program was killed";
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return startup;
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    double mapped = 0;
    for (auto _ : state) {
        std::string error;
        const std::optional<Startup> startup = Launch(&error);
        if (!startup) {
            state.SkipWithError(error.c_str());
            failed = true;
            break;
        }
        state.SetIterationTime(startup->firstFrame);
        mapped += startup->mapped * 1000;
    }
    state.counters["mapped_ms"] = benchmark::Counter(mapped, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartupToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::string error;
    display = PrivateDisplay::Start(DisplayKind::X11, &error);
    if (!display) {
        std::cerr << "zenthar_startup_bench: " << error << '\n';
        return 1;
    }
    // Untimed: the first launch fills the page cache and Mesa's shader
    // cache, which every later one, like a user's, finds filled.
    if (!Launch(&error)) {
        std::cerr << "zenthar_startup_bench: " << error << '\n';
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    display.reset();
    if (failed) {
        std::cerr << "zenthar_startup_bench: a benchmark failed\n";
        return 1;
    }
    return 0;
}
