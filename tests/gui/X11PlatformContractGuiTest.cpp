// The platform's promises on plain Xlib, as screensaver mode draws: into a
// window another client made, on a private Xvfb, with the host's loop
// turned by the test.

#include "HostTurns.h"
#include "PlatformPromises.h"
#include "X11Host.h"
#include "X11Platform.h"
#include "XScreen.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Xlib's macros last: the headers above must not see them.
#include <X11/Xlib.h>

namespace {

class CX11Driver : public CPlatformDriver {
public:
    // The window, made by a connection of its own as a daemon's would be,
    // and the platform attached to it; null, with the cause in *error,
    // when any of it cannot be had.
    static std::unique_ptr<CX11Driver> Start(std::string* error)
    {
        std::unique_ptr<CX11Driver> driver(new CX11Driver);
        driver->server = XvfbServer::Start(error);
        if (driver->server == nullptr)
            return nullptr;
        const std::string name = driver->server->Display();
        driver->owner = XOpenDisplay(name.c_str());
        driver->screen = XScreen::Open(name);
        if (driver->owner == nullptr || driver->screen == nullptr ||
            !driver->host.Open(name, error)) {
            *error = "cannot connect to " + name;
            return nullptr;
        }
        const unsigned long black = BlackPixel(driver->owner, DefaultScreen(driver->owner));
        driver->window = XCreateSimpleWindow(driver->owner, DefaultRootWindow(driver->owner), 0, 0,
                                             8, 8, 0, black, black);
        XMapWindow(driver->owner, driver->window);
        XSync(driver->owner, False);
        driver->platform = std::make_unique<CX11Platform>(driver->host.Display(),
                                                          driver->host.Timers(), driver->window);
        *error = driver->platform->Attach();
        if (!error->empty())
            return nullptr;
        return driver;
    }

    ~CX11Driver() override
    {
        platform.reset();
        if (owner != nullptr)
            XCloseDisplay(owner);
    }

    CPlatform& Platform() override { return *platform; }

    bool Show(int width, int height, const std::function<bool()>& done) override
    {
        Resize(width, height);
        // The size the server gives is the one the window is shown at.
        RunUntil([] { return false; }, std::chrono::milliseconds(50));
        platform->Show();
        return RunUntil(done, std::chrono::seconds(3));
    }

    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) override
    {
        return TurnHostUntil(done, timeout, [&](std::chrono::milliseconds most) {
            return host.Turn(*platform, most);
        });
    }

    void Resize(int width, int height) override
    {
        XResizeWindow(owner, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(owner, False);
    }

    WindowPicture Picture() override
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(owner, window, &attributes);
        const ScreenImage image = screen->Grab(
            WindowRect{attributes.x, attributes.y, attributes.width, attributes.height});
        WindowPicture picture{attributes.width, attributes.height, {}};
        for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
            picture.pixels.push_back(static_cast<std::uint32_t>(
                image.rgb[i] << 16 | image.rgb[i + 1] << 8 | image.rgb[i + 2]));
        return picture;
    }

private:
    CX11Driver() = default;

    std::unique_ptr<XvfbServer> server;
    Display* owner = nullptr;
    std::unique_ptr<XScreen> screen;
    Window window = 0;
    CX11Host host;
    std::unique_ptr<CX11Platform> platform;
};

class X11PlatformContract : public ::testing::TestWithParam<PlatformPromise> {};

TEST_P(X11PlatformContract, Holds)
{
    std::string error;
    const std::unique_ptr<CX11Driver> driver = CX11Driver::Start(&error);
    ASSERT_NE(driver, nullptr) << error;
    GetParam().check(*driver);
}

INSTANTIATE_TEST_SUITE_P(Promises, X11PlatformContract, ::testing::ValuesIn(PlatformPromises()),
                         CaseName());

} // namespace
