// zenthar-frames --video run as a user would, each video read back with
// FFmpeg's libraries as a player reads it: frame count, rate, size and codec
// per container, the lossless container against the PNG files of the same
// frames, the lossy ones' colours, the YUV4MPEG2 stream, the progress line,
// a run stopped by a signal, and the refusals and failed writes that must
// leave nothing under the asked name. Every test works in a temporary folder
// of its own and keeps sizes and frame ranges small.

#include "FrameImage.h"
#include "TempDir.h"
#include "ToolRun.h"
#include "VideoFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the tool with its standard error on a pseudo-terminal, as in a shell
// window, and returns what it wrote there; status gets its exit status.
std::string RunOnTerminal(const std::vector<std::string>& args, int* status)
{
    int terminal = -1;
    int side = -1;
    if (openpty(&terminal, &side, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
        return "";
    }
    std::vector<std::string> argv = ToolArgv(args);
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, side, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, terminal);
    posix_spawn_file_actions_addclose(&actions, side);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(side);
    std::string text;
    if (spawned == 0) {
        // Read while it runs, so that a full terminal buffer never blocks
        // it; reading fails with EIO once it has closed its side.
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(terminal, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0)
                text.append(buffer, static_cast<std::size_t>(got));
        int raw = 0;
        waitpid(pid, &raw, 0);
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    } else {
        ADD_FAILURE() << "cannot start " << argv[0];
    }
    close(terminal);
    return text;
}

class VideoToolTest : public ::testing::Test {
protected:
    // Names in the folder, hidden ones too: a temporary file left behind
    // shows up here.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The one hidden file the tool writes while it runs, or "".
    std::string TemporaryFile() const
    {
        for (const std::string& name : Files())
            if (name[0] == '.')
                return (folder / name).string();
        return "";
    }

    TempDir temp{"zenthar-video-tool"};
    const fs::path folder{temp.Path()};
};

TEST_F(VideoToolTest, EachContainerHoldsTheFramesAtTwentyPerSecond)
{
    const struct {
        std::string name;
        std::string codec;
        std::string pixelFormat;
    } cases[] = {
        {"clip.mp4", "h264", "yuv420p"},
        {"clip.webm", "vp9", "yuv420p"},
        {"clip.MKV", "ffv1", "bgr0"},
    };
    for (const auto& c : cases) {
        const std::string path = (folder / c.name).string();

        const ToolRun run = RunTool({"--frames", "1-12", "--size", "96x64", "--video", path});

        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, "") << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        VideoFile video;
        std::string error;
        ASSERT_TRUE(ReadVideo(path, false, &video, &error)) << error;
        EXPECT_EQ(video.codec, c.codec) << c.name;
        EXPECT_EQ(video.pixelFormat, c.pixelFormat) << c.name;
        EXPECT_EQ(video.width, 96) << c.name;
        EXPECT_EQ(video.height, 64) << c.name;
        EXPECT_EQ(video.frames, 12) << c.name;
        EXPECT_EQ(video.rateNumerator, 20 * video.rateDenominator) << c.name;
    }
    EXPECT_EQ(Files(), (std::set<std::string>{"clip.mp4", "clip.webm", "clip.MKV"}));
}

TEST_F(VideoToolTest, LosslessVideoHoldsExactlyThePngPixels)
{
    // Across the first half of a cycle: sphere whole, a quad flying, and the
    // panel swinging in. An odd size, which only this container takes.
    const std::vector<std::string> chosen{"--frames", "1,350,700", "--message-from",
                                          "690",      "--size",    "161x121"};
    const std::string path = (folder / "frames.mkv").string();
    std::vector<std::string> pngArgs = chosen;
    pngArgs.insert(pngArgs.end(), {"--output", folder.string()});
    std::vector<std::string> videoArgs = chosen;
    videoArgs.insert(videoArgs.end(), {"--video", path});

    // Both at once: each renders the 700 frames.
    ToolRun pngRun;
    std::thread pngs([&] { pngRun = RunTool(pngArgs); });
    const ToolRun videoRun = RunTool(videoArgs);
    pngs.join();

    ASSERT_EQ(pngRun.status, 0) << pngRun.err;
    ASSERT_EQ(videoRun.status, 0) << videoRun.err;
    VideoFile video;
    std::string error;
    ASSERT_TRUE(ReadVideo(path, true, &video, &error)) << error;
    ASSERT_EQ(video.images.size(), 3u);
    const char* const names[] = {"frame-0001.png", "frame-0350.png", "frame-0700.png"};
    for (std::size_t i = 0; i < 3; ++i) {
        FrameImage png;
        ASSERT_TRUE(ReadPng((folder / names[i]).string(), &png, &error)) << error;
        const FrameImage& decoded = video.images[i];
        ASSERT_EQ(decoded.width, png.width) << names[i];
        ASSERT_EQ(decoded.height, png.height) << names[i];
        int different = 0;
        int lit = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const Rgb a = decoded.At(x, y);
                const Rgb b = png.At(x, y);
                different += a.r != b.r || a.g != b.g || a.b != b.b;
                lit += !b.IsBlack();
            }
        EXPECT_EQ(different, 0) << names[i];
        // A black frame would match a black video without proving anything.
        EXPECT_GT(lit, 200) << names[i];
    }
}

TEST_F(VideoToolTest, LossyVideosKeepTheColoursAndTheRightWayUp)
{
    // The panel and the sphere's quads in many colours; the panel is above
    // the middle, so a picture upside down differs a lot.
    const std::vector<std::string> chosen{"--frames", "1780",   "--message-from",
                                          "1778",     "--size", "320x240"};
    std::vector<std::string> pngArgs = chosen;
    pngArgs.insert(pngArgs.end(), {"--output", folder.string()});
    ToolRun pngRun;
    std::thread pngs([&] { pngRun = RunTool(pngArgs); });
    const std::string names[] = {"colours.mp4", "colours.webm"};
    for (const std::string& name : names) {
        std::vector<std::string> videoArgs = chosen;
        videoArgs.insert(videoArgs.end(), {"--video", (folder / name).string()});
        const ToolRun run = RunTool(videoArgs);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    }
    pngs.join();
    ASSERT_EQ(pngRun.status, 0) << pngRun.err;
    FrameImage png;
    std::string error;
    ASSERT_TRUE(ReadPng((folder / "frame-1780.png").string(), &png, &error)) << error;

    for (const std::string& name : names) {
        VideoFile video;
        ASSERT_TRUE(ReadVideo((folder / name).string(), true, &video, &error)) << error;
        ASSERT_EQ(video.images.size(), 1u) << name;
        const FrameImage& decoded = video.images[0];
        // Mean of each channel over the lit pixels, and over the black ones:
        // a wrong colour matrix moves the first, a wrong range the second.
        double lit[3] = {};
        double black[3] = {};
        int litCount = 0;
        int blackCount = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const Rgb a = decoded.At(x, y);
                const Rgb b = png.At(x, y);
                const int difference[3] = {a.r - b.r, a.g - b.g, a.b - b.b};
                double* sums = b.IsBlack() ? black : lit;
                (b.IsBlack() ? blackCount : litCount)++;
                for (int i = 0; i < 3; ++i)
                    sums[i] += difference[i];
            }
        ASSERT_GT(litCount, 1000) << name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lit[i] / litCount, 0, 3.0) << name << " channel " << i;
            EXPECT_NEAR(black[i] / blackCount, 0, 1.0) << name << " channel " << i;
        }
    }
}

TEST_F(VideoToolTest, DashWritesYuv4Mpeg2ToStandardOutput)
{
    const ToolRun run = RunTool({"--frames", "3-7", "--size", "32x16", "--video", "-"});

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::size_t headerEnd = run.out.find('\n');
    ASSERT_NE(headerEnd, std::string::npos);
    const std::string header = run.out.substr(0, headerEnd);
    EXPECT_TRUE(std::regex_search(header, std::regex("^YUV4MPEG2 W32 H16 F20:1 .*C420"))) << header;
    // Each frame: a FRAME line, then the luma plane and two quarter-size
    // chroma planes.
    const std::size_t planes = 32 * 16 * 3 / 2;
    int frames = 0;
    std::size_t at = headerEnd + 1;
    while (at < run.out.size()) {
        ASSERT_EQ(run.out.compare(at, 5, "FRAME"), 0) << "frame " << frames + 1;
        const std::size_t lineEnd = run.out.find('\n', at);
        ASSERT_NE(lineEnd, std::string::npos);
        at = lineEnd + 1 + planes;
        ++frames;
    }
    EXPECT_EQ(at, run.out.size());
    EXPECT_EQ(frames, 5);
}

TEST_F(VideoToolTest, ProgressLineOnlyOnATerminalAndNotWhenQuiet)
{
    const std::string path = (folder / "clip.mp4").string();
    int status = -1;

    const std::string shown =
        RunOnTerminal({"--frames", "1-12", "--size", "96x64", "--video", path}, &status);

    EXPECT_EQ(status, 0) << shown;
    // Redrawn in place; the last state stays, with the line ended (the
    // terminal turns "\n" into "\r\n").
    EXPECT_EQ(shown.rfind("\r[", 0), 0u) << shown;
    EXPECT_TRUE(std::regex_search(
        shown, std::regex("\r\\[#{20}\\] 12/12 frames, [0-9.]+ frames/s, 0:00 left\x1b\\[K\r\n$")))
        << shown;

    const std::string quiet =
        RunOnTerminal({"--frames", "1-12", "--size", "96x64", "--video", path, "-q"}, &status);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(quiet, "");
}

TEST_F(VideoToolTest, StopSignalFinishesAPlayableVideoOfTheFramesSoFar)
{
    const struct {
        int signal;
        std::string name;
        int status;
        std::string word;
    } cases[] = {
        {SIGINT, "stopped.mp4", 130, "interrupted"},
        {SIGTERM, "stopped.mkv", 143, "terminated"},
    };
    for (const auto& c : cases) {
        const std::string path = (folder / c.name).string();
        const std::unique_ptr<ChildProcess> tool = ChildProcess::Start(
            ToolArgv({"--frames", "1-1000000", "--size", "96x64", "--video", path}));
        ASSERT_TRUE(tool);
        // Past the container's header, the temporary file holds frames: the
        // run is then well under way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool underWay = false;
        while (!underWay && std::chrono::steady_clock::now() < deadline && tool->Running()) {
            const std::string temporary = TemporaryFile();
            std::error_code code;
            underWay = !temporary.empty() && fs::file_size(temporary, code) >= 4096 && !code;
            if (!underWay)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A run that never got under way is a fault of its own, not a stop to
        // check.
        ASSERT_TRUE(underWay) << c.name << ": within 60 s no temporary file beside it held "
                              << "4096 bytes; the tool "
                              << (tool->Running() ? "is still running" : "has ended")
                              << "; its standard error: " << tool->Stderr();
        ASSERT_TRUE(tool->Signal(c.signal)) << c.name << ": " << tool->Stderr();

        const std::optional<int> status = tool->Wait(std::chrono::seconds(60));

        ASSERT_TRUE(status.has_value()) << c.name;
        EXPECT_EQ(*status, c.status) << c.name;
        std::smatch match;
        const std::string err = tool->Stderr();
        ASSERT_TRUE(std::regex_match(err, match,
                                     std::regex("zenthar-frames: " + c.word + ": " + path +
                                                " holds the first ([0-9]+) frames\n")))
            << err;
        VideoFile video;
        std::string error;
        ASSERT_TRUE(ReadVideo(path, false, &video, &error)) << error;
        EXPECT_EQ(video.frames, std::stoi(match[1])) << c.name;
        EXPECT_GT(video.frames, 0) << c.name;
        EXPECT_EQ(TemporaryFile(), "") << c.name;
    }
}

TEST_F(VideoToolTest, FinishedVideoHasTheModeTheUmaskGivesAsThePngFilesDo)
{
    const struct {
        const char* name;
        const char* umask;
        unsigned mode;
    } cases[] = {
        {"ReadableByAllUnderUmask022", "022", 0644},
        {"PrivateUnderUmask077", "077", 0600},
    };
    for (const auto& c : cases) {
        const fs::path video = folder / (std::string(c.name) + ".mkv");
        const fs::path stills = folder / c.name;
        const auto underUmask = [&](const std::vector<std::string>& args) {
            std::vector<std::string> argv{"/bin/sh", "-c",
                                          std::string("umask ") + c.umask + "; exec \"$@\"", "sh"};
            for (const std::string& arg : ToolArgv(args))
                argv.push_back(arg);
            return argv;
        };
        for (const std::vector<std::string>& argv :
             {underUmask({"--frames", "1-3", "--size", "32x32", "--video", video.string()}),
              underUmask({"--frames", "1", "--size", "32x32", "--output", stills.string()})}) {
            const std::unique_ptr<ChildProcess> tool = ChildProcess::Start(argv);
            ASSERT_TRUE(tool);
            EXPECT_EQ(tool->Wait(std::chrono::seconds(60)), 0) << c.name << ": " << tool->Stderr();
        }
        const fs::path still = stills / "frame-0001.png";
        ASSERT_TRUE(fs::exists(video)) << c.name;
        ASSERT_TRUE(fs::exists(still)) << c.name;
        const auto mode = [](const fs::path& file) {
            return static_cast<unsigned>(fs::status(file).permissions() & fs::perms::all);
        };
        EXPECT_EQ(mode(video), c.mode) << c.name << std::oct << ": video mode 0" << mode(video);
        EXPECT_EQ(mode(still), c.mode) << c.name << std::oct << ": still mode 0" << mode(still);
    }
}

TEST_F(VideoToolTest, RefusesBadVideoUseWithOneLineAndStatusTwo)
{
    const std::string avi = (folder / "clip.avi").string();
    const std::string mp4 = (folder / "clip.mp4").string();
    const std::string known = "the name must end in .mp4, .webm or .mkv, or be - for YUV4MPEG2 "
                              "on standard output\n";
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--video", avi}, "zenthar-frames: unknown video type '" + avi + "': " + known},
        {{"--video", "clip"}, "zenthar-frames: unknown video type 'clip': " + known},
        {{"--video", ".mp4"}, "zenthar-frames: unknown video type '.mp4': " + known},
        {{"--video", mp4, "--output", folder.string()},
         "zenthar-frames: --video and --output do not go together: a video is one file\n"},
        {{"--frames=", "--video", mp4}, "zenthar-frames: bad frame list '': empty entry\n"},
        {{"--video", mp4, "--size", "95x64"},
         "zenthar-frames: mp4 video needs an even width and height, not 95x64 (.mkv takes "
         "any size)\n"},
        {{"--size", "96x63", "--video", (folder / "clip.webm").string()},
         "zenthar-frames: webm video needs an even width and height, not 96x63 (.mkv takes "
         "any size)\n"},
        {{"--size", "3x3", "--video", "-"},
         "zenthar-frames: y4m video needs an even width and height, not 3x3 (.mkv takes any "
         "size)\n"},
        {{"--video"}, "zenthar-frames: option '--video' needs a value\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_EQ(run.err, c.line);
        EXPECT_EQ(run.out, "") << c.line;
    }
    EXPECT_EQ(Files(), std::set<std::string>{});
}

TEST_F(VideoToolTest, FailedWriteSaysWhyAndLeavesNoFile)
{
    const std::string missing = (folder / "missing" / "clip.mp4").string();
    const std::string taken = (folder / "taken.mp4").string();
    fs::create_directory(taken);
    // A file size limit fails the writes as a full disk does, without
    // filling one; the signal it raises is ignored so that write reports it.
    std::vector<std::string> limited{"/bin/sh", "-c", "ulimit -f 64; trap '' XFSZ; exec \"$@\"",
                                     "sh"};
    for (const std::string& arg : ToolArgv(
             {"--frames", "1-200", "--size", "320x240", "--video", (folder / "big.mkv").string()}))
        limited.push_back(arg);
    const struct {
        std::vector<std::string> argv;
        std::string line;
    } cases[] = {
        {ToolArgv({"--video", missing}),
         "zenthar-frames: cannot write video " + missing + ": No such file or directory\n"},
        {ToolArgv({"--video", taken}),
         "zenthar-frames: cannot write video " + taken + ": it is a folder\n"},
        {limited, "zenthar-frames: cannot write the video: File too large\n"},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<ChildProcess> tool = ChildProcess::Start(c.argv);
        ASSERT_TRUE(tool);
        const std::optional<int> status = tool->Wait(std::chrono::seconds(60));
        EXPECT_EQ(status, 1) << c.line;
        EXPECT_EQ(tool->Stderr(), c.line);
    }
    EXPECT_EQ(Files(), std::set<std::string>{"taken.mp4"});
}

} // namespace
