#include "ScreensaverApp.h"

#include "ChildView.h"
#include "OpenGLStartup.h"
#include "PixelFormatRequest.h"
#include "ViewContexts.h"
#include "WindowId.h"
#include "X11Host.h"
#include "X11Platform.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/SceneWarmUp.h"
#include "ratetext/FrameRateText.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int kExitUsage = 2;

int Fault(int status, const std::string& cause)
{
    std::fprintf(stderr, "zenthar: %s\n", cause.c_str());
    std::fflush(stderr);
    return status;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Everything that needs the display open, and closes nothing of it.
int RunOnDisplay(CX11Host& host, unsigned long window, const ProgramOptions& options,
                 std::unique_ptr<CFrameRateText> frameRate)
{
    CX11Platform platform(host.Display(), host.Timers(), window);
    const std::string unusable = platform.Attach();
    if (!unusable.empty())
        return Fault(1, unusable);

    CChildView view(platform);
    if (options.framePeriod)
        view.SetTimerPeriod(*options.framePeriod);
    if (!view.Create(WS_CHILD | WS_VISIBLE))
        return Fault(1, ViewFailureCause(platform.GetLastError()));
    if (options.message && view.GetScene() != nullptr)
        view.GetScene()->ToggleMessage();
    if (frameRate)
        view.ShowFrameRate(std::move(frameRate));

    platform.Show();
    const HostEnd end = host.Run(platform);
    view.DestroyWindow();
    if (end == HostEnd::WaitFailed)
        return Fault(1, "waiting for the X server failed");
    return 0;
}

} // namespace

int RunScreensaver(const ProgramOptions& options)
{
    // Before anything slow: a daemon may stop us while we start, and that
    // must end as cleanly as any later stop.
    CX11Host host;

    std::optional<unsigned long> window;
    if (options.target == ProgramOptions::Target::WindowId) {
        window = options.windowId;
    } else {
        const std::string named = Environment("XSCREENSAVER_WINDOW");
        if (!named.empty()) {
            window = ParseWindowId(named);
            if (!window)
                return Fault(kExitUsage,
                             "malformed XSCREENSAVER_WINDOW '" + named + "' (0x... or decimal)");
        }
    }

    const std::string displayName = Environment("DISPLAY");
    if (displayName.empty()) {
        const bool wayland = !Environment("WAYLAND_DISPLAY").empty();
        return Fault(1, wayland ? "screensaver mode needs X11, and this Wayland session has no X "
                                  "display (DISPLAY is not set)"
                                : "screensaver mode needs X11: DISPLAY is not set");
    }

    std::unique_ptr<CFrameRateText> frameRate;
    if (options.fps) {
        std::string cause;
        frameRate = CFrameRateText::Open(&cause);
        if (!frameRate)
            return Fault(1, cause);
    }

    // Mesa loads its driver while we connect and look at the window.
    COpenGLStartup openGL(ViewPixelFormatRequest().cDepthBits, &WarmUpSceneDrawing);
    std::string cause;
    if (!host.Open(displayName, &cause))
        return Fault(1, cause);

    const int status =
        RunOnDisplay(host, window ? *window : host.Root(), options, std::move(frameRate));
#if defined(__SANITIZE_ADDRESS__)
    // As in the window mode: check while Mesa's driver is still loaded.
    __lsan_do_leak_check();
#endif
    return status;
}
