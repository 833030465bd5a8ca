/*
 * Runs one scene per Wayland output until the host's loop ends, and turns the way it ended into an
 * exit status. RunBackground opens the connection and checks what the compositor offers;
 * RunOnCompositor then builds a platform and a view for each output, shows them together and waits
 * in host.Run. Each view uses its platform and each platform the host, so they are taken down in
 * the order view, platform, host.
 */
#include "BackgroundApp.h"

#include "ChildView.h"
#include "OpenGLStartup.h"
#include "PixelFormatRequest.h"
#include "ViewContexts.h"
#include "WaylandHost.h"
#include "WaylandOutput.h"
#include "WaylandPlatform.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/SceneWarmUp.h"
#include "overlay/FrameRateOverlay.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the exit status 1, so a caller can report and leave in one statement.
int Fault(const std::string& cause)
{
    std::fprintf(stderr, "zenthar: %s\n", cause.c_str());
    std::fflush(stderr);
    return 1;
}

// One output's surface and the scene in it.
struct OutputScene {
    std::unique_ptr<CWaylandPlatform> platform;
    std::unique_ptr<CChildView> view;
};

// Everything that needs the connection, and closes nothing of it.
int RunOnCompositor(CWaylandHost& host, const ProgramOptions& options)
{
    std::vector<OutputScene> scenes;
    std::vector<CWaylandPlatform*> platforms;
    // Views go before their platforms, whatever way this ends.
    struct Teardown {
        std::vector<OutputScene>& scenes;
        ~Teardown()
        {
            // DestroyWindow must come before the reset: it leads to OnDestroy, which deletes the
            // GL context that the view's destructor expects to be gone. The platforms follow when
            // scenes itself is destroyed.
            for (OutputScene& scene : scenes) {
                if (scene.view)
                    scene.view->DestroyWindow();
                scene.view.reset();
            }
        }
    } teardown{scenes};

    for (const std::unique_ptr<CWaylandOutput>& output : host.Outputs()) {
        // This reference holds for one round only, as the next emplace_back may move the elements.
        // The pointers kept in platforms stay good, since the platform objects themselves do not
        // move.
        OutputScene& scene = scenes.emplace_back();
        scene.platform = std::make_unique<CWaylandPlatform>(host, *output);
        const std::string unusable = scene.platform->Attach();
        if (!unusable.empty())
            return Fault(unusable);
        scene.view = std::make_unique<CChildView>(*scene.platform);
        // Has to precede Create, because OnCreate starts the timer with this period.
        if (options.framePeriod)
            scene.view->SetTimerPeriod(*options.framePeriod);
        if (!scene.view->Create(WS_CHILD | WS_VISIBLE))
            return Fault(ViewFailureCause(scene.platform->GetLastError()));
        // A view whose context could not be made current is still created, but has no scene.
        if (options.message && scene.view->GetScene() != nullptr)
            scene.view->GetScene()->ToggleMessage();
        if (options.fps) {
            std::string cause;
            std::unique_ptr<CFrameRateOverlay> frameRate = CFrameRateOverlay::Open(&cause);
            if (!frameRate)
                return Fault(cause);
            scene.view->ShowFrameRate(std::move(frameRate));
        }
        platforms.push_back(scene.platform.get());
    }
    // Comes after the loop, so a fault on any output ends the run before the first Show.
    for (CWaylandPlatform* platform : platforms)
        platform->Show();

    switch (host.Run(platforms)) {
    case WaylandEnd::StopSignal:
        return 0;
    case WaylandEnd::SurfaceClosed:
        return Fault("the compositor took the background surface away");
    case WaylandEnd::ConnectionLost:
        return Fault("the Wayland connection failed: " + host.ConnectionError());
    case WaylandEnd::WaitFailed:
        break;
    }
    return Fault("waiting for the Wayland compositor failed");
}

} // namespace

int RunBackground(const ProgramOptions& options)
{
    // Before anything slow: a stop during start-up must end as cleanly as
    // any later one.
    CWaylandHost host;

    std::string cause;
    if (!host.Open(&cause))
        return Fault(cause);
    if (host.LayerShell() == nullptr)
        return Fault("this Wayland compositor has no layer shell (zwlr_layer_shell_v1), so "
                     "--background cannot draw there; --fullscreen works there");
    if (host.Outputs().empty())
        return Fault("the Wayland compositor shows no output to draw on");

    // Mesa loads its driver while the surfaces get their sizes.
    COpenGLStartup openGL(ViewPixelFormatRequest().cDepthBits, &WarmUpSceneDrawing);
    const int status = RunOnCompositor(host, options);
#if defined(__SANITIZE_ADDRESS__)
    // Checks here instead of at process exit: the views and platforms are already gone, while host
    // and openGL still live.
    __lsan_do_leak_check();
#endif
    return status;
}
