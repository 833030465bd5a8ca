// How long the real program takes to start on an X display of its own, a
// private Xvfb: until its window is mapped, and until the first coloured
// pixel shows in that window (its first frame; grey menus do not count).
// Each iteration launches the program, watches the screen every 5 ms and
// kills it. Run by hand or in CI: build/bench/zenthar_startup_bench

#include "ChildProcess.h"
#include "PrivateDisplay.h"
#include "ScreenWatch.h"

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
std::unique_ptr<ScreenWatch> watch;

enum class Until { Mapped, FirstFrame };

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

// Seconds from launch until the program reaches the point, or the reason it
// did not. The program is killed on return either way.
std::optional<double> Launch(Until until, std::string* error)
{
    watch->Forget();
    const Clock::time_point start = Clock::now();
    std::unique_ptr<ChildProcess> program =
        ChildProcess::Start({ZENTHAR_EXECUTABLE}, Environment());
    if (!program) {
        *error = "cannot start " ZENTHAR_EXECUTABLE;
        return std::nullopt;
    }
    unsigned long window = 0;
    while (Clock::now() - start < kTimeout) {
        if (window == 0)
            window = watch->NewWindow();
        if (window != 0 && (until == Until::Mapped || watch->ShowsColour(window)))
            return std::chrono::duration<double>(Clock::now() - start).count();
        if (!program->Running()) {
            *error = "the program ended early: " + program->Stderr();
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPoll);
    }
    *error = window == 0 ? "no window within 20 s" : "no coloured pixel within 20 s";
    return std::nullopt;
}

void Startup(benchmark::State& state, Until until)
{
    for (auto _ : state) {
        std::string error;
        const std::optional<double> seconds = Launch(until, &error);
        if (!seconds) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

void BM_StartupToWindowMapped(benchmark::State& state)
{
    Startup(state, Until::Mapped);
}
BENCHMARK(BM_StartupToWindowMapped)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_StartupToFirstFrame(benchmark::State& state)
{
    Startup(state, Until::FirstFrame);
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
    if (display)
        watch = ScreenWatch::Open(display->Name(), &error);
    if (!watch) {
        std::cerr << "zenthar_startup_bench: " << error << '\n';
        return 1;
    }
    // Untimed: the first launch fills the page cache and Mesa's shader
    // cache, which every later one, like a user's, finds filled.
    if (!Launch(Until::FirstFrame, &error)) {
        std::cerr << "zenthar_startup_bench: " << error << '\n';
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    watch.reset();
    display.reset();
    return 0;
}
