// The frame writer's options: defaults, every spelling of every option, help
// and version, and the exact reason for each refusal. Plain tests of the
// parser, with nothing rendered and no program run.

#include "FrameOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Frames 1 to 30 that a parsed list holds, to compare lists by content.
std::vector<int> Listed(const FrameList& frames)
{
    std::vector<int> listed;
    // Frames above 30 go unseen here, so the lists expected in the tables must stay within 1 to
    // 30. Counting upwards also sorts them: "2-20:9,4" compares as 2, 4, 11, 20 whatever the order
    // of its entries.
    for (int frame = 1; frame <= 30; ++frame)
        if (frames.Contains(frame))
            listed.push_back(frame);
    return listed;
}

// The next test repeats these defaults in the columns a row does not touch, so a changed default
// has to be changed in its table as well.
TEST(CommandLineTest, DefaultsWithoutOptions)
{
    const ParsedCommandLine parsed = ParseCommandLine({});

    EXPECT_EQ(parsed.action, ParsedCommandLine::Run);
    EXPECT_EQ(parsed.options.width, 640);
    EXPECT_EQ(parsed.options.height, 480);
    EXPECT_EQ(Listed(parsed.options.frames), std::vector<int>{1});
    // Checked apart from Listed, which would miss a stray frame above 30.
    EXPECT_EQ(parsed.options.frames.Last(), 1);
    // Frames are counted from 1 and the parser refuses 0 as a value for --message-from, so 0 is
    // free to mean that the message never shows.
    EXPECT_EQ(parsed.options.messageFrom, 0);
    EXPECT_EQ(parsed.options.outputDir, ".");
}

// Every row states all the fields, not just the one its option sets, so an option that spills into
// another's field fails too.
TEST(CommandLineTest, AcceptsEveryOptionSpelling)
{
    // The less obvious rows: leading zeros stay decimal, so 0064x048 is 64 by 48. "2-20:9" steps
    // through 2, 11 and 20. Only the first equals sign splits name from value, which leaves "a=b"
    // whole. A value may begin with a dash when its option is waiting for one. A repeated option
    // replaces the earlier value, so frames 2 then 4 give only 4. A bare "--" is passed over and
    // options after it still count.
    const struct {
        std::vector<std::string> args;
        int width;
        int height;
        std::vector<int> frames;
        int messageFrom;
        std::string outputDir;
    } cases[] = {
        {{"--size", "320x200"}, 320, 200, {1}, 0, "."},
        {{"--size=1x8192"}, 1, 8192, {1}, 0, "."},
        {{"-s", "800x600"}, 800, 600, {1}, 0, "."},
        {{"-s0064x048"}, 64, 48, {1}, 0, "."},
        {{"--frames", "3"}, 640, 480, {3}, 0, "."},
        {{"--frames=1,5-7"}, 640, 480, {1, 5, 6, 7}, 0, "."},
        {{"-f", "2-20:9,4"}, 640, 480, {2, 4, 11, 20}, 0, "."},
        {{"-f7"}, 640, 480, {7}, 0, "."},
        {{"--message-from", "12"}, 640, 480, {1}, 12, "."},
        {{"-m1"}, 640, 480, {1}, 1, "."},
        {{"--output", "shots"}, 640, 480, {1}, 0, "shots"},
        {{"--output=a=b"}, 640, 480, {1}, 0, "a=b"},
        {{"-o", "-dash"}, 640, 480, {1}, 0, "-dash"},
        {{"--frames", "2", "--frames", "4"}, 640, 480, {4}, 0, "."},
        {{"--", "--size=10x10"}, 10, 10, {1}, 0, "."},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        // Printed as a quoted list, so a failure names its row, and empty or spaced arguments stay
        // visible.
        const std::string shown = ::testing::PrintToString(c.args);
        // An assertion, because the fields of a refused command line are not worth comparing. It
        // ends the whole test, so rows after the first refused one are not run.
        ASSERT_EQ(parsed.action, ParsedCommandLine::Run) << shown << ": " << parsed.error;
        EXPECT_EQ(parsed.options.width, c.width) << shown;
        EXPECT_EQ(parsed.options.height, c.height) << shown;
        EXPECT_EQ(Listed(parsed.options.frames), c.frames) << shown;
        EXPECT_EQ(parsed.options.messageFrom, c.messageFrom) << shown;
        EXPECT_EQ(parsed.options.outputDir, c.outputDir) << shown;
    }
}

// The format follows from the ending of the name, in upper or lower case, or from a lone "-",
// which selects Y4m.
TEST(CommandLineTest, VideoByItsNameAndQuiet)
{
    // In the row with 3x3, the first --video asks for Y4m, which refuses odd sizes, yet the row is
    // accepted because the later .mkv replaces it. Size and format can therefore only be checked
    // against each other once all arguments are read.
    const struct {
        std::vector<std::string> args;
        // Empty means that no video was asked for, and the format then just keeps its default of
        // Mp4. The command line cannot produce an empty path itself, since "--video=" is refused.
        std::string videoPath;
        VideoFormat format;
        bool quiet;
    } cases[] = {
        {{}, "", VideoFormat::Mp4, false},
        {{"--video", "out.mp4"}, "out.mp4", VideoFormat::Mp4, false},
        {{"--video=a/b.webm", "-q"}, "a/b.webm", VideoFormat::WebM, true},
        {{"--video", "Clip.MKV", "--quiet"}, "Clip.MKV", VideoFormat::Mkv, true},
        {{"--video", "-"}, "-", VideoFormat::Y4m, false},
        {{"--video=-", "--size", "3x3", "--video", "odd.mkv"}, "odd.mkv", VideoFormat::Mkv, false},
        {{"--video", "x.mp4", "--size", "642x362"}, "x.mp4", VideoFormat::Mp4, false},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        const std::string shown = ::testing::PrintToString(c.args);
        ASSERT_EQ(parsed.action, ParsedCommandLine::Run) << shown << ": " << parsed.error;
        EXPECT_EQ(parsed.options.videoPath, c.videoPath) << shown;
        EXPECT_EQ(parsed.options.videoFormat, c.format) << shown;
        EXPECT_EQ(parsed.options.quiet, c.quiet) << shown;
    }
}

// Help beats version in either order, unlike options with values, where the last one given counts.
TEST(CommandLineTest, HelpAndVersion)
{
    const struct {
        std::vector<std::string> args;
        ParsedCommandLine::Action action;
    } cases[] = {
        {{"--help"}, ParsedCommandLine::Help},
        {{"-h"}, ParsedCommandLine::Help},
        {{"--version"}, ParsedCommandLine::Version},
        {{"-V"}, ParsedCommandLine::Version},
        {{"--version", "--help"}, ParsedCommandLine::Help},
        {{"--help", "--version"}, ParsedCommandLine::Help},
        {{"--frames", "9", "--help"}, ParsedCommandLine::Help},
        // Options that clash are checked once all are read, so help still wins.
        {{"--video", "a.mp4", "-o", ".", "--help"}, ParsedCommandLine::Help},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandLine(c.args).action, c.action) << ::testing::PrintToString(c.args);
}

// These texts are what the user reads, so they are compared whole; rewording a message in the
// parser means changing its row here.
TEST(CommandLineTest, RejectsBadUseWithTheReason)
{
    // Shape is judged before range: "x480" is no size at all, while 99999999999x1 has the right
    // shape and must get the range message although its width does not fit an int. Likewise
    // 2147483648, one more than the largest 32-bit int, is reported as too large instead of
    // wrapping round. List errors quote the whole list first and then the entry at fault, with its
    // spaces, as in ' 2'.
    const struct {
        // Names must match in full: "--siz" is not taken for --size, and "-hV" is not split into
        // two flags. The clash of --video with "-o ." is refused even though "." is the default
        // folder, so the parser has to know that the option was given; comparing the folder with
        // its default would not do.
        std::vector<std::string> args;
        // The bare reason, without program name or newline. The tests that run the program expect
        // "zenthar-frames: " before it and a line end after it.
        std::string error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"--siz", "1x1"}, "unknown option '--siz'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-hV"}, "unknown option '-hV'"},
        {{"frames"}, "unexpected argument 'frames'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--size"}, "option '--size' needs a value"},
        {{"-o"}, "option '-o' needs a value"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--size", "640"}, "bad size '640': expected WIDTHxHEIGHT, e.g. 640x480"},
        {{"--size", "640X480"}, "bad size '640X480': expected WIDTHxHEIGHT, e.g. 640x480"},
        {{"--size", "x480"}, "bad size 'x480': expected WIDTHxHEIGHT, e.g. 640x480"},
        {{"--size", "-640x480"}, "bad size '-640x480': expected WIDTHxHEIGHT, e.g. 640x480"},
        {{"--size", "640x480x2"}, "bad size '640x480x2': expected WIDTHxHEIGHT, e.g. 640x480"},
        {{"--size", "0x480"}, "bad size '0x480': width and height must be 1 to 8192"},
        {{"--size", "640x0"}, "bad size '640x0': width and height must be 1 to 8192"},
        {{"--size", "8193x1"}, "bad size '8193x1': width and height must be 1 to 8192"},
        {{"--size", "99999999999x1"},
         "bad size '99999999999x1': width and height must be 1 to 8192"},
        {{"--frames", ""}, "bad frame list '': empty entry"},
        {{"--frames", "1,,3"}, "bad frame list '1,,3': empty entry"},
        {{"--frames", "1,"}, "bad frame list '1,': empty entry"},
        {{"--frames", "0"}, "bad frame list '0': frames are counted from 1"},
        {{"--frames", "0-5"}, "bad frame list '0-5': frames are counted from 1"},
        {{"--frames", "-3"}, "bad frame list '-3': '-3' is not a frame number or range"},
        {{"--frames", "3-"}, "bad frame list '3-': '3-' is not a frame number or range"},
        {{"--frames", "1-2-3"}, "bad frame list '1-2-3': '1-2-3' is not a frame number or range"},
        {{"--frames", "5:2"}, "bad frame list '5:2': '5:2' is not a frame number or range"},
        {{"--frames", "1-9:"}, "bad frame list '1-9:': '1-9:' is not a frame number or range"},
        {{"--frames", "1, 2"}, "bad frame list '1, 2': ' 2' is not a frame number or range"},
        {{"--frames", "ten"}, "bad frame list 'ten': 'ten' is not a frame number or range"},
        {{"--frames", "9-3"}, "bad frame list '9-3': range '9-3' runs backwards"},
        {{"--frames", "1-9:0"}, "bad frame list '1-9:0': step in '1-9:0' must be at least 1"},
        {{"--frames", "2147483648"}, "bad frame list '2147483648': '2147483648' is too large"},
        {{"--message-from", "0"}, "bad frame '0' for --message-from: frames are counted from 1"},
        {{"-m", "soon"}, "bad frame 'soon' for --message-from: expected a frame number"},
        {{"-m", "99999999999"}, "bad frame '99999999999' for --message-from: too large"},
        {{"--output="}, "the output folder name is empty"},
        {{"--video", "a.avi"},
         "unknown video type 'a.avi': the name must end in .mp4, .webm or .mkv, or be - for "
         "YUV4MPEG2 on standard output"},
        {{"--video="},
         "unknown video type '': the name must end in .mp4, .webm or .mkv, or be - for "
         "YUV4MPEG2 on standard output"},
        {{"--video", "a.mp4", "-o", "."},
         "--video and --output do not go together: a video is one file"},
        {{"-o", "dir", "--video", "a.mkv"},
         "--video and --output do not go together: a video is one file"},
        {{"--video", "a.mp4", "-s", "641x480"},
         "mp4 video needs an even width and height, not 641x480 (.mkv takes any size)"},
        {{"-s", "2x1", "--video", "-"},
         "y4m video needs an even width and height, not 2x1 (.mkv takes any size)"},
        {{"--quiet=yes"}, "option '--quiet' takes no value"},
        // The first fault wins, even over --help.
        {{"--frames", "0", "--bogus"}, "bad frame list '0': frames are counted from 1"},
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        // Not an assertion, so one wrong row does not hide the results of those after it.
        EXPECT_EQ(parsed.action, ParsedCommandLine::Error) << ::testing::PrintToString(c.args);
        EXPECT_EQ(parsed.error, c.error) << ::testing::PrintToString(c.args);
    }
}

} // namespace
