// The texture image on a real headless Mesa context: the stored picture and
// BMP files made byte by byte, loaded, scaled to powers of two and uploaded.
// One fault of each reason the decoder gives ends LoadBMP through an assertion
// of its own, in a death test's child.

#include "BmpFaults.h"
#include "BmpFile.h"
#include "DeathGLTest.h"
#include "GLTestContext.h"
#include "NamedCase.h"
#include "TempDir.h"
#include "cgl/GL.h"
#include "cgl/GLTexImage.h"
#include "demoscene/MessageImage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TexImageGLTest = GLTest;

TEST_F(TexImageGLTest, StoredImageIsTakenAsItIsWithColoursSwapped)
{
    ASSERT_EQ(kMessageImageSize, 98358u);
    CGLTexImage image;
    image.LoadBMP(kMessageImage, kMessageImageSize);

    ASSERT_EQ(image.GetWidth(), 256);
    ASSERT_EQ(image.GetHeight(), 128);
    const unsigned char* pixels = image.GetPixels();
    ASSERT_NE(pixels, nullptr);
    // Bottom-left pixel first: the file's blue, green, red become red,
    // green, blue, with an opaque alpha.
    EXPECT_EQ(pixels[0], kMessageImage[56]);
    EXPECT_EQ(pixels[1], kMessageImage[55]);
    EXPECT_EQ(pixels[2], kMessageImage[54]);
    EXPECT_EQ(pixels[3], 255);
    int wrong = 0;
    for (int i = 0; i < 256 * 128; ++i) {
        const unsigned char* in = kMessageImage + 54 + 3 * i;
        const unsigned char* out = pixels + 4 * i;
        if (out[0] != in[2] || out[1] != in[1] || out[2] != in[0] || out[3] != 255)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TexImageGLTest, UploadDefinesTheCurrentTexture)
{
    CGLTexImage image;
    image.LoadBMP(kMessageImage, kMessageImageSize);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);

    image.Upload();

    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 128);
    std::vector<unsigned char> back(256 * 128 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_TRUE(std::equal(back.begin(), back.end(), image.GetPixels()));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

TEST_F(TexImageGLTest, NeverLoadedHoldsNothing)
{
    CGLTexImage image;
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetPixels(), nullptr);
}

struct LayoutCase : NamedCase {
    std::int32_t width;
    std::int32_t height;
    std::uint32_t padding;
    std::uint32_t extra;
    std::uint32_t expectedSize;
};

class TexImageLayoutGLTest : public GLTest, public ::testing::WithParamInterface<LayoutCase> {};

// Padding per row comes from the sizes, not from the width; stray bytes
// fewer than the height drop out of the division.
TEST_P(TexImageLayoutGLTest, ReadsEveryPixelAndSkipsThePadding)
{
    const LayoutCase& c = GetParam();
    const auto bytes = MakeBmp(c.width, c.height, c.padding, c.extra);
    ASSERT_EQ(bytes.size(), c.expectedSize);
    CGLTexImage image;
    image.LoadBMP(bytes.data(), static_cast<std::uint32_t>(bytes.size()));

    ASSERT_EQ(image.GetWidth(), c.width);
    ASSERT_EQ(image.GetHeight(), c.height);
    const unsigned char* out = image.GetPixels();
    for (int row = 0; row < c.height; ++row)
        for (int column = 0; column < c.width; ++column) {
            const auto rgb = BmpPixel(column, row);
            const unsigned char* p = out + 4 * (row * c.width + column);
            EXPECT_EQ(p[0], rgb[0]) << column << ", " << row;
            EXPECT_EQ(p[1], rgb[1]) << column << ", " << row;
            EXPECT_EQ(p[2], rgb[2]) << column << ", " << row;
            EXPECT_EQ(p[3], 255) << column << ", " << row;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, TexImageLayoutGLTest,
                         ::testing::Values(LayoutCase{"TwoByTwoAlignedRows", 2, 2, 2, 0, 70},
                                           LayoutCase{"TwoByTwoStrayByte", 2, 2, 2, 1, 71},
                                           LayoutCase{"OnePixelAlignedRow", 1, 1, 1, 0, 58},
                                           LayoutCase{"NoPadding", 4, 2, 0, 0, 78},
                                           LayoutCase{"StrayBytesFewerThanRows", 2, 4, 2, 3, 89},
                                           LayoutCase{"WidePaddingNotFromWidth", 2, 2, 10, 1, 87}),
                         CaseName());

// Left half one colour, right half another, so the scaled image shows
// whether the whole picture was stretched into the larger buffer.
std::vector<unsigned char> TwoColourBmp(std::int32_t width, std::int32_t height)
{
    auto bytes = MakeBmp(width, height);
    std::size_t at = bmp::kHeaderSize;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const bool left = column < width / 2;
            bytes[at++] = left ? 10 : 200; // blue
            bytes[at++] = 40;              // green
            bytes[at++] = left ? 200 : 10; // red
        }
    return bytes;
}

TEST_F(TexImageGLTest, SidesThatAreNoPowerOfTwoAreScaledUp)
{
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    ASSERT_GE(maxTextureSize, 512);
    const auto bytes = TwoColourBmp(300, 100);
    CGLTexImage image;
    image.LoadBMP(bytes.data(), static_cast<std::uint32_t>(bytes.size()));

    ASSERT_EQ(image.GetWidth(), 512);
    ASSERT_EQ(image.GetHeight(), 128);
    const unsigned char* pixels = image.GetPixels();
    int wrong = 0;
    for (int row = 0; row < 128; ++row)
        for (int column = 0; column < 512; ++column) {
            // Leave the columns where GLU's filter blends the two halves, and
            // the outermost ones, where it reaches round to the other side.
            if ((column > 248 && column < 264) || column < 2 || column > 509)
                continue;
            const bool left = column < 256;
            const unsigned char* p = pixels + 4 * (row * 512 + column);
            const int red = left ? 200 : 10;
            const int blue = left ? 10 : 200;
            if (std::abs(p[0] - red) > 1 || std::abs(p[1] - 40) > 1 || std::abs(p[2] - blue) > 1 ||
                p[3] != 255)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(TexImageGLTest, SecondLoadReplacesTheFirst)
{
    const auto large = TwoColourBmp(300, 100);
    const auto small = MakeBmp(2, 2, 2);
    CGLTexImage image;
    image.LoadBMP(large.data(), static_cast<std::uint32_t>(large.size()));
    image.LoadBMP(small.data(), static_cast<std::uint32_t>(small.size()));

    ASSERT_EQ(image.GetWidth(), 2);
    ASSERT_EQ(image.GetHeight(), 2);
    const auto topRight = BmpPixel(1, 1);
    const unsigned char* p = image.GetPixels() + 4 * 3;
    EXPECT_EQ(p[0], topRight[0]);
    EXPECT_EQ(p[1], topRight[1]);
    EXPECT_EQ(p[2], topRight[2]);
}

// The first fault of each reason in the table. LoadBMP asserts on the reason
// alone, so one file per reason reaches each of its assertions; the edge
// values and the order of the checks are the decoder's, and its unit tests
// run the whole table.
std::vector<BmpFault> OneFaultPerReason()
{
    std::vector<BmpFault> firsts;
    for (const BmpFault& fault : BmpFaults()) {
        const bool seen = std::any_of(firsts.begin(), firsts.end(), [&](const BmpFault& first) {
            return first.reason == fault.reason;
        });
        if (!seen)
            firsts.push_back(fault);
    }
    return firsts;
}

class TexImageFatalGLTest : public DeathGLTest, public ::testing::WithParamInterface<BmpFault> {};

void Load(const std::vector<unsigned char>& bytes)
{
    CGLTexImage image;
    image.LoadBMP(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

TEST_P(TexImageFatalGLTest, EndsTheProgramWithoutReadingPastTheData)
{
    const auto bytes = GetParam().Bytes();
    EXPECT_EXIT(Load(bytes), ::testing::ExitedWithCode(1),
                "Assertion failed in File .*common/cgl/GLTexImage.cpp Line [0-9]+\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, TexImageFatalGLTest, ::testing::ValuesIn(OneFaultPerReason()),
                         CaseName());

// The assertion line written by LoadBMP on these bytes, caught in a death
// test child whose standard error goes to a file. The file name is fixed by
// the parent, in a folder of its own, and passed down in the environment,
// since the child re-runs the test body.
std::string FatalLine(const std::vector<unsigned char>& bytes)
{
    const char* const variable = "ZENTHAR_TEST_FATAL_OUTPUT";
    if (std::getenv(variable) == nullptr) {
        static const TempDir folder("zenthar-fatal");
        setenv(variable, folder.File("stderr.txt").c_str(), 1);
    }
    const std::string path = std::getenv(variable);
    EXPECT_EXIT(
        {
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, 2) < 0)
                std::_Exit(3);
            close(fd);
            Load(bytes);
        },
        ::testing::ExitedWithCode(1), "");
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    in.close();
    std::remove(path.c_str());
    return line;
}

bool IsLoaderAssertion(const std::string& line)
{
    const std::string start = "Assertion failed in File ";
    const std::string file = "common/cgl/GLTexImage.cpp Line ";
    const std::size_t at = line.find(file);
    if (line.compare(0, start.size(), start) != 0 || at == std::string::npos)
        return false;
    const std::string number = line.substr(at + file.size());
    return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

using TexImageFatalLineGLTest = DeathGLTest;

// Each reason ends the program on a line of the loader's own, and no two
// reasons share one, so the line tells which check refused the file.
TEST_F(TexImageFatalLineGLTest, EachReasonReportsOnALineOfItsOwn)
{
    // Every line is taken before anything is asserted: the death test
    // children re-run this body and must reach their own EXPECT_EXIT.
    const std::vector<BmpFault> faults = OneFaultPerReason();
    std::vector<std::string> lines;
    for (const BmpFault& fault : faults)
        lines.push_back(FatalLine(fault.Bytes()));

    for (std::size_t i = 0; i < faults.size(); ++i)
        EXPECT_TRUE(IsLoaderAssertion(lines[i])) << faults[i].name << ": " << lines[i];
    const std::set<std::string> distinct(lines.begin(), lines.end());
    EXPECT_EQ(distinct.size(), lines.size()) << ::testing::PrintToString(lines);
}

} // namespace
