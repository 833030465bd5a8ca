// Frames that redraw only what changes must show exactly what frames that
// redraw everything show. The view runs a whole animation cycle on the fake
// platform over a real headless Mesa context twice: once painted with no
// area asked for (every frame whole), once driven by its own timer, which
// asks for the parts of the window that change, and with the message panel
// toggled between the tick and the paint. The test keeps what the window
// would show: all of the buffer after a whole swap, only the parts swapped
// after a partial one. Every frame on that screen must be the same byte for
// byte in the two runs, at two window sizes, most frames of the second run
// must really have been partial, and no part swapped may lie inside another.

#include "ChildView.h"
#include "FakePlatform.h"
#include "NamedCase.h"
#include "OffscreenContext.h"
#include "demoscene/GLTexMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The buffer is larger than both windows, which sit at its bottom left.
constexpr int kBufferWidth = 72;
constexpr int kBufferHeight = 56;
constexpr int kCycleFrames = 2142;
// Frames before whose paint the key sequence is typed: the panel is shown
// and hidden twice, once while it swings and once while it rests.
constexpr int kToggles[] = {300, 700, 1400, 1460};

struct SizeCase : NamedCase {
    int width;
    int height;
};

using Frames = std::vector<std::vector<std::uint8_t>>;

class PartialFrameTest : public ::testing::TestWithParam<SizeCase> {
protected:
    static void SetUpTestSuite()
    {
        context = OffscreenContext::Create(kBufferWidth, kBufferHeight, &error);
        OffscreenContext::ReleaseCurrent();
    }
    static void TearDownTestSuite() { context.reset(); }

    void SetUp() override { ASSERT_NE(context, nullptr) << error; }

    // One whole cycle of a new view; timed runs paint after their own timer.
    Frames Run(bool timed, int* partialSwaps, int* repeatedParts)
    {
        // The panel's rest counter belongs to the process: start both runs
        // with no rest pending.
        CGLTexMotion parked(TexParams(0, 1, 10));
        for (int i = 0; i < 200 && CGLTexMotion::PauseCounter() != 0; ++i)
            parked.Apply();

        CFakePlatform platform;
        platform.onMakeCurrent = [] { context->MakeCurrent(); };
        platform.onReleaseCurrent = [] { OffscreenContext::ReleaseCurrent(); };
        CChildView view(platform);
        EXPECT_TRUE(view.Create(WS_CHILD | WS_VISIBLE));
        context->MakeCurrent();
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.OnChar('.', 1, 0);
        view.OnSize(SIZE_RESTORED, GetParam().width, GetParam().height);

        const int width = GetParam().width;
        const int height = GetParam().height;
        Frames frames;
        std::vector<std::uint8_t> screen(std::size_t(width) * height * 4);
        for (int frame = 0; frame < kCycleFrames; ++frame) {
            if (timed)
                view.OnTimer(view.GetTimerID());
            if (std::find(std::begin(kToggles), std::end(kToggles), frame) != std::end(kToggles)) {
                for (char c : std::string("wjx"))
                    view.OnChar(static_cast<unsigned char>(c), 1, 0);
            }
            const int wholeSwaps = platform.CallCount("SwapBuffers");
            const int partSwaps = platform.CallCount("SwapBuffersPart");
            view.OnPaint();
            context->MakeCurrent();
            const std::vector<std::uint8_t> buffer = context->ReadPixels();
            std::vector<ScreenBox> shown;
            if (platform.CallCount("SwapBuffers") > wholeSwaps)
                shown.push_back(ScreenBox{0, 0, width, height});
            else if (platform.CallCount("SwapBuffersPart") > partSwaps)
                shown = platform.lastSwappedParts;
            // A part inside another is read and sent twice for nothing.
            for (std::size_t i = 0; i < shown.size(); ++i) {
                for (std::size_t j = 0; j < shown.size(); ++j) {
                    const ScreenBox& in = shown[i];
                    const ScreenBox& out = shown[j];
                    if (i != j && in.left >= out.left && in.top >= out.top &&
                        in.right <= out.right && in.bottom <= out.bottom)
                        ++*repeatedParts;
                }
            }
            // Window rows count from the top, the buffer's from the bottom.
            for (const ScreenBox& rect : shown) {
                for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, height); ++y) {
                    const int left = std::max(rect.left, 0);
                    const int right = std::min(rect.right, width);
                    if (right <= left)
                        continue;
                    const std::size_t from =
                        (std::size_t(height - 1 - y) * kBufferWidth + left) * 4;
                    const std::size_t to = (std::size_t(y) * width + left) * 4;
                    std::copy_n(buffer.begin() + from, (right - left) * 4, screen.begin() + to);
                }
            }
            frames.push_back(screen);
        }
        *partialSwaps = platform.CallCount("SwapBuffersPart");
        view.DestroyWindow();
        OffscreenContext::ReleaseCurrent();
        return frames;
    }

    static std::unique_ptr<OffscreenContext> context;
    static std::string error;
};

std::unique_ptr<OffscreenContext> PartialFrameTest::context;
std::string PartialFrameTest::error;

TEST_P(PartialFrameTest, EveryFrameOfACycleEqualsTheWholeRedraw)
{
    int wholePartial = 0;
    int repeated = 0;
    const Frames whole = Run(false, &wholePartial, &repeated);
    int partial = 0;
    const Frames parts = Run(true, &partial, &repeated);

    EXPECT_EQ(wholePartial, 0);
    EXPECT_GT(partial, kCycleFrames * 3 / 4) << "most frames redraw only a part";
    EXPECT_EQ(repeated, 0) << "parts swapped that another part of the same swap holds";
    ASSERT_EQ(whole.size(), parts.size());
    int differing = 0;
    for (std::size_t frame = 0; frame < whole.size(); ++frame) {
        if (whole[frame] == parts[frame])
            continue;
        if (++differing <= 5) {
            const auto first =
                std::mismatch(whole[frame].begin(), whole[frame].end(), parts[frame].begin());
            const auto at = (first.first - whole[frame].begin()) / 4;
            ADD_FAILURE() << "frame " << frame << " differs first at pixel ("
                          << at % GetParam().width << ", " << at / GetParam().width << ")";
        }
    }
    EXPECT_EQ(differing, 0) << "frames that differ from the whole redraw";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PartialFrameTest,
                         ::testing::Values(SizeCase{{"Wide"}, kBufferWidth, 48},
                                           SizeCase{{"SmallOdd"}, 41, 29}),
                         CaseName());

} // namespace
