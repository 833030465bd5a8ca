// The platform's promises on Qt, on X11 or with --wayland on a Wayland
// compositor, at a device pixel ratio of 1.5. The window is found on the
// screen by its colours, which every promise's paints keep pure.

#include "PlatformPromises.h"
#include "QtOnXvfb.h"
#include "QtPlatform.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

bool Pure(const std::uint8_t* p)
{
    const int full = (p[0] == 255) + (p[1] == 255) + (p[2] == 255);
    const int none = (p[0] == 0) + (p[1] == 0) + (p[2] == 0);
    return full == 1 && none == 2;
}

class CQtDriver : public CPlatformDriver {
public:
    CPlatform& Platform() override { return platform; }

    bool Show(int width, int height, const std::function<bool()>& done) override
    {
        Resize(width, height);
        platform.Widget()->show();
        if (!WaitUntil([&] { return platform.Widget()->windowHandle()->isExposed() && done(); },
                       std::chrono::seconds(5)))
            return false;
        // A compositor draws its pointer into the picture: it goes to a
        // corner of the screen the window is not near.
        WindowRect first;
        WaitUntil(
            [&] {
                picture = QtOnXvfb::Screen().Grab(screen);
                return (first = Footprint()).width > 0;
            },
            std::chrono::seconds(3));
        const int clear = 64;
        const bool nearTopLeft = first.x < clear && first.y < clear;
        QtOnXvfb::Screen().MovePointer(screen.x + (nearTopLeft ? screen.width - clear : 0),
                                       screen.y + (nearTopLeft ? screen.height - clear : 0));
        return true;
    }

    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) override
    {
        return WaitUntil(done, timeout);
    }

    void Resize(int width, int height) override
    {
        const double ratio = platform.Widget()->devicePixelRatioF();
        platform.Widget()->resize(static_cast<int>(std::lround(width / ratio)),
                                  static_cast<int>(std::lround(height / ratio)));
    }

    WindowPicture Picture() override
    {
        picture = QtOnXvfb::Screen().Grab(screen);
        const WindowRect window = Footprint();
        WindowPicture shown{window.width, window.height, {}};
        for (int y = 0; y < window.height; ++y) {
            for (int x = 0; x < window.width; ++x) {
                const std::uint8_t* p = At(window.x + x, window.y + y);
                shown.pixels.push_back(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
            }
        }
        return shown;
    }

    // Qt keeps what is to be painted in logical pixels and rounds outwards.
    int Rounding() const override { return 2; }

private:
    const std::uint8_t* At(int x, int y) const
    {
        return &picture.rgb[3 * (static_cast<std::size_t>(y) * screen.width + x)];
    }

    // Where the window is in the last picture: the bounds of its pure
    // colours, relative to the screen; empty when none shows.
    WindowRect Footprint()
    {
        int left = screen.width;
        int top = screen.height;
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                if (Pure(At(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0)
            return WindowRect();
        return WindowRect{left, top, right - left + 1, bottom - top + 1};
    }

    CQtPlatform platform;
    // Where the screen is: a Wayland compositor's is a window on the X
    // server, found by its title.
    const WindowRect screen = QtOnXvfb::ScreenRect();
    // The last picture of the whole screen.
    ScreenImage picture;
};

class QtPlatformContract : public ::testing::TestWithParam<PlatformPromise> {};

TEST_P(QtPlatformContract, Holds)
{
    CQtDriver driver;
    GetParam().check(driver);
}

INSTANTIATE_TEST_SUITE_P(Promises, QtPlatformContract, ::testing::ValuesIn(PlatformPromises()),
                         CaseName());

} // namespace
