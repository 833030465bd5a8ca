// The frame rate over the scene, in the view on the fake platform over a real
// headless Mesa context, on a fake clock whose readings change every few
// frames. Without the frame-rate text every frame is the scene's own, as the scene
// draws it with no view round it; with it, frames differ from those only in
// the frame-rate text's box, in the window's bottom left corner, where white text
// shows. Driven by its own timer, the view redraws only what changes: the
// window must show each frame as whole redraws do, its buffer hold what
// theirs holds, and new text show as soon as the reading changes, with
// nothing of the old left behind.

#include "ChildView.h"
#include "FakePlatform.h"
#include "NamedCase.h"
#include "OffscreenContext.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/SceneProjection.h"
#include "ratetext/FrameRateText.h"
#include "ratetext/TextRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The buffer is larger than the window, which sits at its bottom left.
constexpr int kBufferWidth = 168;
constexpr int kBufferHeight = 128;
constexpr int kWidth = 160;
constexpr int kHeight = 120;
// Long enough for quads to come loose and fly past.
constexpr int kFrames = 400;

// What the window shows, RGBA, top row first.
using Picture = std::vector<std::uint8_t>;

const std::uint8_t* Pixel(const Picture& picture, int x, int y)
{
    return &picture[(std::size_t(y) * kWidth + x) * 4];
}

// Frames begin every quarter second and work for the times in work by
// turns: a reading every fourth frame, whose load changes from one to the
// next.
CFrameRateMeter::Clock SteppingClock(std::vector<double> work = {0.01, 0.02, 0.03})
{
    return [calls = 0, work = std::move(work)]() mutable {
        const int frame = calls / 2;
        const bool begins = calls % 2 == 0;
        ++calls;
        return frame * 0.25 + (begins ? 0 : work[std::size_t(frame) % work.size()]);
    };
}

struct Painted {
    std::vector<Picture> screens;
    // The window's part of the buffer after each frame.
    std::vector<Picture> buffers;
    // The frame-rate text's box in each frame, and whether its text was new.
    std::vector<ScreenBox> boxes;
    std::vector<bool> newText;
    int partialSwaps = 0;
};

class FrameRateViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        context = OffscreenContext::Create(kBufferWidth, kBufferHeight, &error);
        OffscreenContext::ReleaseCurrent();
    }
    static void TearDownTestSuite() { context.reset(); }
    void SetUp() override { ASSERT_NE(context, nullptr) << error; }

    static std::unique_ptr<CFrameRateText>
    FrameRateText(CFrameRateMeter::Clock clock = SteppingClock())
    {
        std::string fault;
        std::unique_ptr<CTextRaster> raster =
            CTextRaster::OpenMonospace(kFrameRateCharacters, CFrameRateText::kPixels, &fault);
        EXPECT_NE(raster, nullptr) << fault;
        if (!raster)
            return nullptr;
        return std::make_unique<CFrameRateText>(std::move(raster), std::move(clock));
    }

    // The window's part of the buffer, top row first.
    static Picture Window(const std::vector<std::uint8_t>& buffer)
    {
        Picture picture(std::size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y) {
            const std::size_t from = std::size_t(kHeight - 1 - y) * kBufferWidth * 4;
            std::copy_n(buffer.begin() + from, kWidth * 4,
                        picture.begin() + std::size_t(y) * kWidth * 4);
        }
        return picture;
    }

    // A new view painting kFrames frames, whole or after its own timer;
    // the screen keeps only what each swap showed.
    static Painted Paint(std::unique_ptr<CFrameRateText> text, bool timed)
    {
        CFakePlatform platform;
        platform.onMakeCurrent = [] { context->MakeCurrent(); };
        platform.onReleaseCurrent = [] { OffscreenContext::ReleaseCurrent(); };
        CChildView view(platform);
        // As the programs do: without --fps the view is never told of it.
        if (text)
            view.ShowFrameRate(std::move(text));
        EXPECT_TRUE(view.Create(WS_CHILD | WS_VISIBLE));
        view.OnSize(SIZE_RESTORED, kWidth, kHeight);
        const ScreenBox window{0, 0, kWidth, kHeight};
        const CFrameRateText* frameRate = view.GetFrameRate();

        Painted run;
        Picture screen(std::size_t(kWidth) * kHeight * 4);
        for (int frame = 0; frame < kFrames; ++frame) {
            if (timed)
                view.OnTimer(view.GetTimerID());
            run.newText.push_back(frameRate != nullptr && !frameRate->Stale(window).Empty());
            const int wholeSwaps = platform.CallCount("SwapBuffers");
            const int partSwaps = platform.CallCount("SwapBuffersPart");
            view.OnPaint();
            run.boxes.push_back(frameRate != nullptr ? frameRate->Box(window) : ScreenBox());
            context->MakeCurrent();
            const Picture buffer = Window(context->ReadPixels());
            std::vector<ScreenBox> shown;
            if (platform.CallCount("SwapBuffers") > wholeSwaps)
                shown.push_back(ScreenBox{0, 0, kWidth, kHeight});
            else if (platform.CallCount("SwapBuffersPart") > partSwaps)
                shown = platform.lastSwappedParts;
            for (const ScreenBox& rect : shown) {
                const int left = std::max(rect.left, 0);
                const int right = std::min(rect.right, kWidth);
                for (int y = std::max(rect.top, 0);
                     y < std::min(rect.bottom, kHeight) && left < right; ++y) {
                    const std::size_t at = (std::size_t(y) * kWidth + left) * 4;
                    std::copy_n(buffer.begin() + at, (right - left) * 4, screen.begin() + at);
                }
            }
            run.screens.push_back(screen);
            run.buffers.push_back(buffer);
        }
        run.partialSwaps = platform.CallCount("SwapBuffersPart");
        view.DestroyWindow();
        OffscreenContext::ReleaseCurrent();
        return run;
    }

    // The same frames from the scene alone, with no view and no frame-rate text code.
    static std::vector<Picture> SceneAlone()
    {
        context->MakeCurrent();
        CGLDemoScene scene;
        scene.Create();
        SetSceneProjection(kWidth, kHeight);
        std::vector<Picture> frames;
        for (int frame = 0; frame < kFrames; ++frame) {
            scene.Render();
            frames.push_back(Window(context->ReadPixels()));
        }
        OffscreenContext::ReleaseCurrent();
        return frames;
    }

    static inline std::unique_ptr<OffscreenContext> context;
    static inline std::string error;
};

TEST_F(FrameRateViewTest, WithoutTheFrameRateTextEveryFrameIsTheScenesOwn)
{
    const Painted view = Paint(nullptr, false);
    const std::vector<Picture> scene = SceneAlone();

    ASSERT_EQ(view.screens.size(), scene.size());
    int differing = 0;
    for (std::size_t frame = 0; frame < scene.size(); ++frame)
        differing += view.screens[frame] != scene[frame];
    EXPECT_EQ(differing, 0) << "frames that differ from the scene's own";
}

TEST_F(FrameRateViewTest, TheFrameRateTextChangesOnlyItsBoxInTheBottomLeftCorner)
{
    const Painted with = Paint(FrameRateText(), false);
    const Painted without = Paint(nullptr, false);

    ASSERT_EQ(with.screens.size(), without.screens.size());
    for (std::size_t frame = 0; frame < with.screens.size(); ++frame) {
        const ScreenBox& box = with.boxes[frame];
        ASSERT_LE(box.left, 8) << "frame " << frame;
        ASSERT_LE(kHeight - box.bottom, 8) << "frame " << frame;
        ASSERT_LT(box.right, kWidth * 3 / 4) << "frame " << frame;
        ASSERT_GT(box.top, kHeight / 2) << "frame " << frame;
        int outside = 0;
        int white = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* on = Pixel(with.screens[frame], x, y);
                const std::uint8_t* off = Pixel(without.screens[frame], x, y);
                const bool inBox = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
                if (!inBox)
                    outside += !std::equal(on, on + 4, off);
                else if (on[0] >= 240 && on[1] >= 240 && on[2] >= 240 &&
                         off[0] + off[1] + off[2] < 3 * 200)
                    ++white;
            }
        }
        ASSERT_EQ(outside, 0) << "pixels outside the frame-rate text's box changed in frame "
                              << frame;
        ASSERT_GT(white, 50) << "white text in the box in frame " << frame;
    }
}

// How long the frames work, by turns.
struct LoadCase : NamedCase {
    std::vector<double> work;
};

class FrameRateReadingTest : public FrameRateViewTest,
                             public ::testing::WithParamInterface<LoadCase> {};

TEST_P(FrameRateReadingTest, PartialFramesShowNewTextAsWholeFramesDo)
{
    const Painted whole = Paint(FrameRateText(SteppingClock(GetParam().work)), false);
    const Painted parts = Paint(FrameRateText(SteppingClock(GetParam().work)), true);

    EXPECT_GT(parts.partialSwaps, kFrames * 3 / 4) << "most frames redraw only a part";
    ASSERT_EQ(whole.screens.size(), parts.screens.size());
    int differing = 0;
    int buffers = 0;
    for (std::size_t frame = 0; frame < whole.screens.size(); ++frame) {
        if (whole.screens[frame] != parts.screens[frame] && ++differing <= 5)
            ADD_FAILURE() << "frame " << frame << " differs from the whole redraw";
        // Outside the scissor the buffer keeps the last frame's pixels, which
        // the next frames may show: they too must be the whole redraw's.
        buffers += whole.buffers[frame] != parts.buffers[frame];
    }
    EXPECT_EQ(differing, 0) << "frames that differ from the whole redraw";
    EXPECT_EQ(buffers, 0) << "buffers that differ from the whole redraw";

    int changes = 0;
    for (std::size_t frame = 1; frame < parts.screens.size(); ++frame) {
        if (!parts.newText[frame])
            continue;
        ++changes;
        const ScreenBox& box = parts.boxes[frame];
        bool changed = false;
        for (int y = box.top; y < box.bottom && !changed; ++y) {
            for (int x = box.left; x < box.right && !changed; ++x) {
                const std::uint8_t* now = Pixel(parts.screens[frame], x, y);
                const std::uint8_t* before = Pixel(parts.screens[frame - 1], x, y);
                changed = !std::equal(now, now + 4, before);
            }
        }
        EXPECT_TRUE(changed) << "the box shows the same pixels after new text in frame " << frame;
    }
    EXPECT_GT(changes, kFrames / 8) << "readings that changed the text";
}

INSTANTIATE_TEST_SUITE_P(Loads, FrameRateReadingTest,
                         ::testing::Values(LoadCase{{"ReadingsOfOneLength"}, {0.01, 0.02, 0.03}},
                                           // "Load: 16.0%" and "Load: 4.0%" by turns: the shorter
                                           // text must not leave the longer one's right end.
                                           LoadCase{
                                               {"ReadingsShorterAndLongerByTurns"},
                                               {0.04, 0.04, 0.04, 0.04, 0.01, 0.01, 0.01, 0.01}}),
                         CaseName());

} // namespace
