/*
 * Runs programs against a private headless sway and judges the result by counting pixels in
 * screenshots. SetUp has to finish first: it lays out the folders, finds the user to run as and
 * starts sway, and what follows relies on those fields. Child programs then start through Run,
 * which decides how they find the compositor. Grab turns one run of grim into a picture, and the
 * checks for the sphere, for movement and for a window's place work on such pictures. A failed
 * grab is an empty picture, which polling loops take as "not yet".
 */
#include "SwaySession.h"

#include "SuppressionCopies.h"
#include "UnprivilegedUser.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The pixels of a binary PPM (P6, maxval 255) as grim writes it; empty when
// the file is not one.
ScreenImage ReadPpm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxval = 0;
    in >> magic >> width >> height >> maxval;
    // One whitespace byte parts the header from the pixels. It is taken by hand, as >> would also
    // skip pixel bytes that happen to look like whitespace.
    in.get();
    ScreenImage image;
    if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0)
        return image;
    // Three bytes a pixel: 800 x 600 gives 1,440,000. The cast comes first so that the product is
    // not worked out in int.
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
    // A file cut short gives no pixels at all, and the size is set only after this check: callers
    // get a whole picture or an empty one.
    if (in.gcount() != static_cast<std::streamsize>(image.rgb.size())) {
        image.rgb.clear();
        return image;
    }
    image.width = width;
    image.height = height;
    return image;
}

// The right and bottom edges are outside: a box at x 275 of width 250 holds columns 275 to 524.
bool Inside(const WindowRect& box, int x, int y)
{
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

} // namespace

void SwaySession::SetUp()
{
    MakeUserFolders(folder.Path(), &home, &runtimeDir);
    // The user may not reach the build tree: the program goes into the
    // folder, with zenthar-window beside it as it expects.
    const std::filesystem::path built(ZENTHAR_EXECUTABLE);
    program = home + "/zenthar";
    for (const char* name : {"zenthar", "zenthar-window"})
        std::filesystem::copy_file(built.parent_path() / name, home + "/" + name);
    emptyRuntimeDir = home + "/run-without-sway";
    std::filesystem::create_directory(emptyRuntimeDir);
    // A runtime directory is meant to be its owner's alone, and create_directory leaves the mode
    // to the umask.
    chmod(emptyRuntimeDir.c_str(), 0700);
    // A fatal assertion in a helper only returns from that helper; the wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(RunAsNobodyUnderRoot({home, runtimeDir}, &asUser));
    std::string error;
    sway = SwayServer::Start(asUser, home, runtimeDir, &error);
    ASSERT_NE(sway, nullptr) << error;
    // The socket can be there before the output can be photographed. Grab also refuses a picture
    // of the wrong size, so this waits for the configured 800 x 600 too.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (Grab().rgb.empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "grim could not photograph sway's output";
        std::this_thread::sleep_for(100ms);
    }
}

std::unique_ptr<ChildProcess> SwaySession::Run(const std::vector<std::string>& argv, int socketFd)
{
    // libwayland prefers WAYLAND_SOCKET to WAYLAND_DISPLAY, so one left over from the test's own
    // environment would win over the name given here.
    ChildProcess::Environment environment{{"XDG_RUNTIME_DIR", runtimeDir},
                                          {"WAYLAND_DISPLAY", sway->Socket()},
                                          {"WAYLAND_SOCKET", std::nullopt},
                                          {"SWAYLOCK_PLUGIN_OUTPUT_NAME", std::nullopt},
                                          {"DISPLAY", std::nullopt}};
    if (socketFd >= 0) {
        environment["XDG_RUNTIME_DIR"] = emptyRuntimeDir;
        environment["WAYLAND_DISPLAY"] = std::nullopt;
        environment["WAYLAND_SOCKET"] = std::to_string(socketFd);
    }
    CopySuppressionsFor(&environment, folder.Path());
    return ChildProcess::Start(AsUserAtHome(asUser, home, argv), environment, socketFd);
}

std::unique_ptr<ChildProcess> SwaySession::Zenthar(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv);
}

std::optional<int> SwaySession::Command(const std::vector<std::string>& command)
{
    // Run's environment does not carry SWAYSOCK, so env sets it on the command line. The path is
    // looked up anew for each command.
    std::vector<std::string> argv{"env", "SWAYSOCK=" + sway->IpcSocket(), "swaymsg"};
    argv.insert(argv.end(), command.begin(), command.end());
    const std::unique_ptr<ChildProcess> swaymsg = Run(argv);
    // No value when swaymsg could not be started. That compares unequal to 0, so a caller's test
    // against 0 covers it.
    return swaymsg ? swaymsg->Wait(10s) : std::nullopt;
}

int SwaySession::Connect()
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = runtimeDir + "/" + sway->Socket();
    // The terminating null needs a byte too: with Linux's 108 bytes, a path of 107 still fits.
    if (path.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // close may overwrite errno, which the caller is promised from connect.
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void SwaySession::AddSecondOutput()
{
    // This has to succeed first: the next command names the output it makes.
    ASSERT_EQ(Command({"create_output"}), 0);
    ASSERT_EQ(
        Command({"output", "HEADLESS-2", "mode",
                 std::to_string(kSecondWidth) + "x" + std::to_string(kSecondHeight), "scale", "2"}),
        0);
    // The picture is in device pixels, so 640 x 480 is expected although scale 2 leaves a layout
    // of 320 x 240. Getting that size shows that the mode has been taken.
    ASSERT_FALSE(Grab("HEADLESS-2", kSecondWidth, kSecondHeight).rgb.empty());
}

ScreenImage SwaySession::Grab(const std::string& output, int width, int height)
{
    // A new number for each shot, so that a file left by a failed grab is never read as a later
    // one.
    const std::string shot = home + "/shot-" + std::to_string(++shots) + ".ppm";
    std::vector<std::string> grim{"grim", "-t", "ppm"};
    // Without -o grim takes the whole layout, which is the first output alone as long as there is
    // no second.
    if (!output.empty())
        grim.insert(grim.end(), {"-o", output});
    grim.push_back(shot);
    const std::unique_ptr<ChildProcess> grabber = Run(grim);
    if (!grabber || grabber->Wait(10s) != 0)
        return ScreenImage{};
    ScreenImage image = ReadPpm(shot);
    std::filesystem::remove(shot);
    if (image.width != width || image.height != height)
        return ScreenImage{};
    return image;
}

bool SwaySession::SphereShown(std::chrono::milliseconds timeout, const std::string& output,
                              int width, int height)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The look comes before the clock, so even a timeout of zero gets one picture. The last grab
    // may run past the deadline.
    for (;; std::this_thread::sleep_for(200ms)) {
        if (Grab(output, width, height).Count(IsSphereColour) > kLeastSpherePixels)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

::testing::AssertionResult SwaySession::StillMoving(const std::string& output, int width,
                                                    int height)
{
    const ScreenImage before = Grab(output, width, height);
    std::this_thread::sleep_for(500ms);
    const ScreenImage after = Grab(output, width, height);
    // Both pictures must show the sphere before they are compared: an empty one from a failed grab
    // would differ from a good one and pass for movement.
    for (const ScreenImage* shot : {&before, &after}) {
        if (shot->Count(IsSphereColour) <= kLeastSpherePixels)
            return ::testing::AssertionFailure() << "no sphere on " << output;
    }
    if (before.rgb == after.rgb)
        return ::testing::AssertionFailure() << "the scene on " << output << " stands still";
    return ::testing::AssertionSuccess();
}

std::unique_ptr<ChildProcess> SwaySession::OpenWindow(const std::string& output, int width,
                                                      int height, WindowRect* box)
{
    // sway opens a new window on the focused output, so the focus has to move before the program
    // starts.
    if (Command({"focus", "output", output}) != 0)
        return nullptr;
    std::unique_ptr<ChildProcess> window = Run({"weston-simple-shm"});
    if (!window)
        return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (window->Running() && std::chrono::steady_clock::now() < deadline) {
        const WhitePixels white = FindWhite(Grab(output, width, height));
        // The frame has 62500 - 44100 = 18400 pixels, and 95 percent of that is 17480. The bounds
        // must still be exactly 250 x 250, which rules out a window shown only in part.
        if (white.count >= kWindowFrame * 95 / 100 && white.bounds.width == 250 &&
            white.bounds.height == 250) {
            *box = white.bounds;
            return window;
        }
        std::this_thread::sleep_for(100ms);
    }
    return nullptr;
}

bool IsPureWhite(int r, int g, int b)
{
    return r == 255 && g == 255 && b == 255;
}

WhitePixels FindWhite(const ScreenImage& image)
{
    WhitePixels white;
    // The edges start beyond the opposite sides, so the first white pixel sets all four.
    int right = -1;
    int bottom = -1;
    white.bounds.x = image.width;
    white.bounds.y = image.height;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (!IsPureWhite(p[0], p[1], p[2]))
                continue;
            ++white.count;
            white.bounds.x = std::min(white.bounds.x, x);
            white.bounds.y = std::min(white.bounds.y, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    // Both edges are inclusive, hence the 1: white from column 275 to 524 gives 250. Without a
    // white pixel the bounds mean nothing and may be negative, so look at count first.
    white.bounds.width = right - white.bounds.x + 1;
    white.bounds.height = bottom - white.bounds.y + 1;
    return white;
}

int CountInside(const ScreenImage& image, const WindowRect& box, bool (*test)(int, int, int))
{
    int count = 0;
    // Walks the picture rather than the box, so a box reaching past the picture's edge reads no
    // pixel outside it.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            count += Inside(box, x, y) && test(p[0], p[1], p[2]);
        }
    }
    return count;
}

int CountOutside(const ScreenImage& image, const WindowRect& box, bool (*test)(int, int, int))
{
    return image.Count(test) - CountInside(image, box, test);
}
