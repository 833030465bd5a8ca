#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class CPlatform;

// What the window shows, one 0xRRGGBB word per device pixel, top row first.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// One window system as the contract tests drive it: its platform, its
// window shown, its loop run and the window looked at the way a user would
// see it. The window is made through the platform itself.
class CPlatformDriver {
public:
    virtual ~CPlatformDriver() = default;

    virtual CPlatform& Platform() = 0;
    // Shows the window made on Platform() at width x height device pixels
    // and runs the loop until done() holds, e.g. until it was painted.
    virtual bool Show(int width, int height, const std::function<bool()>& done) = 0;
    // Lets the window system deliver events, timer ticks and paints until
    // done() holds or timeout has passed; whether it held.
    virtual bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) = 0;
    // Resizes the window as its owner (a user, a window manager) would.
    virtual void Resize(int width, int height) = 0;
    // What the window shows now; empty when it cannot be seen.
    virtual WindowPicture Picture() = 0;
    // How far beyond a part asked for a window system may redraw, in device
    // pixels: one that keeps its regions in logical pixels rounds outwards.
    virtual int Rounding() const { return 0; }
};
