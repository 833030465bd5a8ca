#pragma once

#include "ChildProcess.h"
#include "SwayServer.h"
#include "TempDir.h"
#include "XScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A test on a headless sway of its own. sway refuses to run as root: under
// root, sway, the program and every helper (swaymsg, grim, wtype, windows)
// run as the user nobody, with a home and a runtime directory of their own
// in the test's folder, where a copy of the program waits. Ready once grim
// can photograph the first output.
class SwaySession : public ::testing::Test {
protected:
    void SetUp() override;

    // argv as the compositor's user, on the compositor: by its socket's
    // name, or on the connection socketFd when given, which WAYLAND_SOCKET
    // then names. Its runtime directory then has no socket: a program that
    // went by name would find no sway.
    std::unique_ptr<ChildProcess> Run(const std::vector<std::string>& argv, int socketFd = -1);
    // The program with these arguments, as the compositor's user.
    std::unique_ptr<ChildProcess> Zenthar(const std::vector<std::string>& args);
    // swaymsg's answer code for a command.
    std::optional<int> Command(const std::vector<std::string>& command);
    // A connection to sway of the test's own, as a lock screen's plug-in
    // host makes one for each program it starts. Close-on-exec: it reaches
    // only the child that Run gives it to. -1, with errno, when that fails.
    int Connect();
    // A second output, HEADLESS-2, of kSecondWidth x kSecondHeight device
    // pixels at scale 2, once grim can photograph it.
    void AddSecondOutput();

    // The output (the first when empty), width x height device pixels, as
    // grim sees it; empty when grim fails or the output has another size.
    ScreenImage Grab(const std::string& output = "", int width = SwayServer::kWidth,
                     int height = SwayServer::kHeight);
    bool SphereShown(std::chrono::milliseconds timeout, const std::string& output = "",
                     int width = SwayServer::kWidth, int height = SwayServer::kHeight);

    // weston-simple-shm as a window on the output, width x height, once it
    // shows there; *box is where. It draws 250 x 250 pixels however large
    // its tile, framed in white, and sway centres that in the tile.
    std::unique_ptr<ChildProcess> OpenWindow(const std::string& output, int width, int height,
                                             WindowRect* box);

    // Whether the scene on the output still moves: two pictures a while
    // apart differ, each with the sphere.
    ::testing::AssertionResult StillMoving(const std::string& output, int width, int height);

    // The pure white pixels of a weston-simple-shm window: its frame, 20
    // pixels wide.
    static constexpr int kWindowFrame = 250 * 250 - 210 * 210;
    // Some hundreds of tiles' pixels: more than any stray edge would give.
    static constexpr int kLeastSpherePixels = 500;
    static constexpr int kSecondWidth = 640;
    static constexpr int kSecondHeight = 480;

    TempDir folder{"zenthar-sway"};
    std::string home;
    std::string runtimeDir;
    std::string emptyRuntimeDir;
    std::string program;
    std::vector<std::string> asUser;
    std::unique_ptr<SwayServer> sway;
    int shots = 0;
};

// The bounds of the pure white pixels of a picture, and how many there are:
// the scene has none, a window of weston-simple-shm a frame of them.
struct WhitePixels {
    WindowRect bounds;
    int count = 0;
};
WhitePixels FindWhite(const ScreenImage& image);

// Pixels of image inside box and outside it that pass test.
int CountInside(const ScreenImage& image, const WindowRect& box, bool (*test)(int, int, int));
int CountOutside(const ScreenImage& image, const WindowRect& box, bool (*test)(int, int, int));

bool IsPureWhite(int r, int g, int b);
