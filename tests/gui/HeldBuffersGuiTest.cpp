// Background mode on the tests' own compositor, which holds each buffer from
// its commit until the commit of the next, as compositors do that keep
// showing the last picture (KWin, Weston): the program then draws into two
// buffers by turns, and each must catch up on what the other showed since
// it was last written. Every committed buffer must be the whole redraw of
// its frame, rendered offscreen, over a stretch of the cycle in which quads
// come loose and fly apart; a buffer written again before its release
// would tear the picture the compositor shows, and none may change while
// held.

#include "ChildProcess.h"
#include "SceneChecks.h"
#include "TempDir.h"
#include "TestCompositor.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr const char* kOutput = "HELD-1";
constexpr int kWidth = 256;
constexpr int kHeight = 192;
// The first quad comes loose after frame 51; by frame 200 several fly far
// from the sphere, each a box of its own in the frames' parts.
constexpr int kFrames = 200;

ScreenImage AsImage(const CommittedPicture& picture)
{
    ScreenImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.rgb.reserve(picture.pixels.size() * 3);
    for (const std::uint32_t pixel : picture.pixels) {
        image.rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
        image.rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
        image.rgb.push_back(static_cast<std::uint8_t>(pixel));
    }
    return image;
}

TEST(HeldBuffersGuiTest, EveryCommittedBufferIsAWholeRedrawAndNoneChangesWhileHeld)
{
    TempDir runtimeDir("zenthar-held");
    chmod(runtimeDir.Path().c_str(), 0700);
    std::string error;
    const std::unique_ptr<TestCompositor> compositor =
        TestCompositor::Start(runtimeDir.Path(), &error);
    ASSERT_NE(compositor, nullptr) << error;
    compositor->KeepPictures(kOutput, kFrames);
    const int output = compositor->AddOutput(kOutput, kWidth, kHeight);

    // As fast as the compositor takes frames: the scene steps once for each.
    const std::unique_ptr<ChildProcess> zenthar =
        ChildProcess::Start({ZENTHAR_EXECUTABLE, "--background", "--delay", "0"},
                            {{"XDG_RUNTIME_DIR", runtimeDir.Path()},
                             {"WAYLAND_DISPLAY", compositor->Socket()},
                             {"WAYLAND_SOCKET", std::nullopt},
                             {"DISPLAY", std::nullopt}});
    ASSERT_NE(zenthar, nullptr);
    EXPECT_TRUE(compositor->WaitUntil(
        [&](const CompositorRecord& record) {
            return record.OutputById(output).frames >= kFrames || !zenthar->Running();
        },
        60s));
    ASSERT_TRUE(zenthar->Signal(SIGTERM)) << "ended early; stderr: " << zenthar->Stderr();
    EXPECT_EQ(zenthar->Wait(10s), 0) << zenthar->Stderr();
    EXPECT_EQ(zenthar->Stderr(), "");

    const CompositorRecord record = compositor->Record();
    EXPECT_TRUE(record.protocolErrors.empty()) << record.protocolErrors.front();
    EXPECT_EQ(record.OutputById(output).changedWhileHeld, 0)
        << "buffers written while the compositor held them";
    std::vector<ScreenImage> pictures;
    for (const CommittedPicture& picture : compositor->Pictures(kOutput))
        pictures.push_back(AsImage(picture));
    ASSERT_EQ(pictures.size(), std::size_t(kFrames));
    const std::optional<std::vector<int>> unlike = UnlikeEachFrame(pictures, &error);
    ASSERT_TRUE(unlike.has_value()) << error;
    int wrong = 0;
    for (std::size_t i = 0; i < unlike->size(); ++i) {
        if ((*unlike)[i] != 0 && ++wrong <= 5)
            ADD_FAILURE() << "frame " << i + 1 << ": " << (*unlike)[i]
                          << " pixels unlike a whole redraw";
    }
    EXPECT_EQ(wrong, 0) << "frames of " << kFrames << " unlike a whole redraw";
}

} // namespace
