// The leak check can see leaks in event handlers: a window that leaks on
// purpose in its timer slot and its paint event runs on a display of the
// test's own, with the suppressions and options every GUI test gets, and the
// sanitizer must report both leaks, each under its handler's name, and fail
// the run. Built only with the sanitizer.

#include "ChildProcess.h"
#include "PrivateDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

// The report's blocks, one per leaked allocation: "Direct leak of ..." up to
// the blank line after its stack.
std::vector<std::string> LeakBlocks(const std::string& report)
{
    std::vector<std::string> blocks;
    std::size_t at = 0;
    while (true) {
        const std::size_t start = report.find("Direct leak of ", at);
        if (start == std::string::npos)
            return blocks;
        const std::size_t end = report.find("\n\n", start);
        blocks.push_back(report.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return blocks;
        at = end;
    }
}

class LeakCanaryGuiTest : public ::testing::TestWithParam<DisplayKind> {};

TEST_P(LeakCanaryGuiTest, LeaksInEventHandlersAreReported)
{
    // Without the suppressions in force, the canary would prove nothing.
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    ASSERT_NE(leakOptions, nullptr);
    ASSERT_THAT(leakOptions, HasSubstr("suppressions="));

    std::string error;
    const std::unique_ptr<PrivateDisplay> display = PrivateDisplay::Start(GetParam(), &error);
    ASSERT_NE(display, nullptr) << error;
    ChildProcess::Environment environment = display->Environment();
    environment["QT_QPA_PLATFORM"] = GetParam() == DisplayKind::X11 ? "xcb" : "wayland";

    const std::unique_ptr<ChildProcess> canary =
        ChildProcess::Start({ZENTHAR_LEAK_CANARY}, environment);
    ASSERT_NE(canary, nullptr);
    const std::optional<int> status = canary->Wait(60s);
    ASSERT_TRUE(status.has_value()) << "the canary did not end";
    const std::string report = canary->Stderr();

    EXPECT_NE(*status, 0) << report;
    EXPECT_THAT(report, HasSubstr("ERROR: LeakSanitizer: detected memory leaks"));
    const std::vector<std::string> blocks = LeakBlocks(report);
    for (const char* handler : {"LeakCanaryTimerSlot", "LeakCanaryPaintEvent"}) {
        const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const std::string& b) {
            return b.find(handler) != std::string::npos;
        });
        ASSERT_NE(found, blocks.end()) << handler << " is not in the report:\n" << report;
        // Every drop of the same handler is one block: n times an int[100].
        long bytes = 0;
        long objects = 0;
        EXPECT_EQ(std::sscanf(found->c_str(), "Direct leak of %ld byte(s) in %ld object(s)", &bytes,
                              &objects),
                  2)
            << *found;
        EXPECT_GT(objects, 0);
        EXPECT_EQ(bytes, objects * static_cast<long>(100 * sizeof(int))) << *found;
        EXPECT_THAT(*found, HasSubstr("LeakCanaryMain.cpp")) << *found;
    }
    // On Wayland, of the two proxies made, the one never destroyed: the
    // checker passes over destroyed ones only.
    const auto isProxy = [](const std::string& b) {
        return b.find("libwayland-client.so") != std::string::npos;
    };
    EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(), isProxy),
              GetParam() == DisplayKind::Wayland ? 1 : 0)
        << report;
    const auto proxy = std::find_if(blocks.begin(), blocks.end(), isProxy);
    if (proxy != blocks.end()) {
        EXPECT_THAT(*proxy, HasSubstr("Direct leak of 80 byte(s) in 1 object(s)")) << *proxy;
    }
}

INSTANTIATE_TEST_SUITE_P(Display, LeakCanaryGuiTest,
                         ::testing::Values(DisplayKind::X11, DisplayKind::Wayland),
                         [](const ::testing::TestParamInfo<DisplayKind>& info) {
                             return std::string(info.param == DisplayKind::X11 ? "X11" : "Wayland");
                         });

} // namespace
