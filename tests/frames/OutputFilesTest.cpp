// Names of the frame files and the making of the output folder. The names
// come from a table of frame numbers and last frames; the folder cases run in
// a fresh temporary folder of each test's own.

#include "OutputFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(OutputFilesTest, FileNamesArePaddedToTheLastFrame)
{
    const struct {
        int frame;
        int last;
        std::string name;
    } cases[] = {
        {1, 1, "frame-0001.png"},          {52, 200, "frame-0052.png"},
        {9999, 9999, "frame-9999.png"},    {7, 10000, "frame-00007.png"},
        {10000, 10000, "frame-10000.png"}, {3, 2147483647, "frame-0000000003.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameFileName(c.frame, c.last), c.name) << c.frame << " of " << c.last;
}

class OutputFolderTest : public ::testing::Test {
protected:
    TempDir temp{"zenthar-output-folder"};
    const fs::path root{temp.Path()};
};

TEST_F(OutputFolderTest, MakesMissingFoldersAndKeepsExistingOnes)
{
    const fs::path nested = root / "a" / "b";
    std::string error;

    EXPECT_TRUE(PrepareOutputFolder(nested.string(), &error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    std::ofstream(nested / "kept") << "x";
    EXPECT_TRUE(PrepareOutputFolder(nested.string(), &error)) << error;
    EXPECT_TRUE(fs::exists(nested / "kept"));
}

TEST_F(OutputFolderTest, RefusesAFileInTheWay)
{
    std::ofstream(root / "file") << "x";
    const std::string file = (root / "file").string();
    const std::string below = (root / "file" / "sub").string();
    std::string error;

    EXPECT_FALSE(PrepareOutputFolder(file, &error));
    EXPECT_EQ(error, "output folder '" + file + "' is not a folder");
    EXPECT_FALSE(PrepareOutputFolder(below, &error));
    EXPECT_EQ(error, "cannot create output folder '" + below + "': Not a directory");
}

} // namespace
