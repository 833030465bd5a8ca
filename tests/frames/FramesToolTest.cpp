// Runs the built zenthar-frames program as a user would: its files, its help,
// its one-line refusals and its status. Each test keeps the program's output
// and files in a temporary folder of its own.

#include "FrameImage.h"
#include "TempDir.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FramesToolTest : public ::testing::Test {
protected:
    TempDir temp{"zenthar-frames-tool"};
    // Must stay declared after temp: members are initialised in order of declaration, and this one
    // reads temp's path.
    const fs::path folder{temp.Path()};
};

TEST_F(FramesToolTest, WritesTheAskedFramesAtTheAskedSize)
{
    // Neither level exists yet, so the program has to create both.
    const fs::path output = folder / "out" / "nested";

    const ToolRun run =
        RunTool({"--frames", "1,2", "--size=160x120", "-m", "1", "--output", output.string()});

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(output))
        names.insert(entry.path().filename().string());
    // The set sorts the names, as directory order is unspecified, and comparing it whole also
    // catches files nobody asked for.
    EXPECT_EQ(names, (std::set<std::string>{"frame-0001.png", "frame-0002.png"}));
    for (const std::string& name : names) {
        FrameImage image;
        std::string error;
        ASSERT_TRUE(ReadPng((output / name).string(), &image, &error)) << error;
        EXPECT_EQ(image.width, 160) << name;
        EXPECT_EQ(image.height, 120) << name;
    }
}

TEST_F(FramesToolTest, HelpGoesToStandardOutput)
{
    const ToolRun run = RunTool({"--help"});

    EXPECT_EQ(run.status, 0);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the output begins with this text.
    EXPECT_EQ(run.out.rfind("Usage: zenthar-frames [OPTION]...\n", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST_F(FramesToolTest, RefusesBadUseWithOneLineAndStatusTwo)
{
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // program runs. Being a plain file, it cannot hold the folder asked for below it.
    std::ofstream(folder / "plain-file") << "in the way";
    const std::string blocked = (folder / "plain-file" / "frames").string();
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--bogus"}, "zenthar-frames: unknown option '--bogus'\n"},
        {{"--frames", "0"}, "zenthar-frames: bad frame list '0': frames are counted from 1\n"},
        {{"--size", "0x480"},
         "zenthar-frames: bad size '0x480': width and height must be 1 to "
         "8192\n"},
        {{"--output", blocked},
         "zenthar-frames: cannot create output folder '" + blocked + "': Not a directory\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        // Status 2 covers a bad command line and also an output folder that cannot be created; a
        // missing OpenGL context gives 1.
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_EQ(run.err, c.line);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(FramesToolTest, WithoutAContextSaysSoAndExitsOne)
{
    // No driver can load, and EGL keeps its own warnings to itself.
    const ToolRun run =
        RunTool({"--output", folder.string()},
                {{"EGL_LOG_LEVEL", "fatal"}, {"LIBGL_DRIVERS_PATH", "/nonexistent"}});

    EXPECT_EQ(run.status, 1);
    // Only the start is compared, because the reason after it comes from the system and may vary.
    EXPECT_EQ(run.err.rfind("zenthar-frames: no OpenGL context: ", 0), 0u) << run.err;
    // Exactly one line end: neither the reason nor a library's own warnings may add a second line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The folder itself exists from the start, so the absence of the default frame 1 is what shows
    // that nothing was rendered to it.
    EXPECT_FALSE(fs::exists(folder / "frame-0001.png"));
}

} // namespace
