// Writing a list of frames to files: which frames are written, that a file
// holds exactly the rendered pixels, and how a write that fails ends the job.
// Each test renders on the shared headless context into a folder of its own.

#include "FrameJob.h"
#include "FrameImage.h"
#include "FrameRenderer.h"
#include "FramesContext.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

class FrameJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        context = FramesContext::Get(&error);
        ASSERT_NE(context, nullptr) << "no headless OpenGL context: " << error;
    }

    std::set<std::string> WrittenFiles() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    OffscreenContext* context = nullptr;
    TempDir temp{"zenthar-frame-job"};
    const fs::path folder{temp.Path()};
};

TEST_F(FrameJobTest, WritesTheListedFramesAndRendersNoFurther)
{
    FrameOptions options;
    std::string error;
    ASSERT_TRUE(FrameList::Parse("2,4-7:2", &options.frames, &error)) << error;
    options.outputDir = folder.string();
    FrameRenderer renderer(*context);

    ASSERT_TRUE(WriteFrames(options, renderer, &error)) << error;

    EXPECT_EQ(WrittenFiles(),
              (std::set<std::string>{"frame-0002.png", "frame-0004.png", "frame-0006.png"}));
    EXPECT_EQ(renderer.FrameNumber(), 6);
    FrameImage image;
    ASSERT_TRUE(ReadPng((folder / "frame-0006.png").string(), &image, &error)) << error;
    EXPECT_EQ(image.width, FramesContext::kWidth);
    EXPECT_EQ(image.height, FramesContext::kHeight);
}

TEST_F(FrameJobTest, WrittenFileHoldsTheRenderedFrame)
{
    FrameOptions options;
    options.outputDir = folder.string();
    options.messageFrom = 1;
    FrameRenderer renderer(*context);
    std::string error;

    ASSERT_TRUE(WriteFrames(options, renderer, &error)) << error;

    FrameImage image;
    ASSERT_TRUE(ReadPng((folder / "frame-0001.png").string(), &image, &error)) << error;
    ASSERT_EQ(image.width, renderer.Width());
    ASSERT_EQ(image.height, renderer.Height());
    // The frame is far from symmetric (panel above the middle, sphere at the
    // left), so a file stored upside down or with its channels swapped
    // differs. The file has no alpha to compare.
    const FrameImage rendered{renderer.Width(), renderer.Height(), renderer.Pixels()};
    int different = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb a = image.At(x, y);
            const Rgb b = rendered.At(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b)
                ++different;
        }
    EXPECT_EQ(different, 0);
}

TEST_F(FrameJobTest, StopsWithTheReasonWhenAFileCannotBeWritten)
{
    FrameOptions options;
    std::string error;
    ASSERT_TRUE(FrameList::Parse("1-3", &options.frames, &error)) << error;
    options.outputDir = (folder / "missing").string();
    FrameRenderer renderer(*context);

    EXPECT_FALSE(WriteFrames(options, renderer, &error));

    EXPECT_EQ(error, "cannot write " + (folder / "missing" / "frame-0001.png").string() +
                         ": No such file or directory");
    EXPECT_EQ(renderer.FrameNumber(), 1);
}

} // namespace
