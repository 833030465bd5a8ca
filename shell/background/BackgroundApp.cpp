#include "BackgroundApp.h"

#include "ChildView.h"
#include "WaylandOutput.h"
#include "WaylandPlatform.h"
#include "WaylandSurfaceOwner.h"
#include "WaylandTrace.h"
#include "tracing/ProgramFault.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

int Fault(const std::string& cause)
{
    return ProgramFault(1, cause);
}

// The scene on one output's surface, which the host keeps: the view goes
// first, then the surface.
struct OutputScene {
    explicit OutputScene(CWaylandHost& host) : host(host) {}
    ~OutputScene()
    {
        if (view)
            view->DestroyWindow();
        view.reset();
        if (platform != nullptr)
            host.RemoveSurface(*platform);
    }
    OutputScene(const OutputScene&) = delete;
    OutputScene& operator=(const OutputScene&) = delete;

    CWaylandHost& host;
    CWaylandPlatform* platform = nullptr;
    std::unique_ptr<CChildView> view;
};

// The outputs asked for: the one a lock screen's plug-in host names, else
// those of --output; empty for all.
std::vector<std::string> WantedOutputs(const ProgramOptions& options)
{
    const char* plugin = std::getenv("SWAYLOCK_PLUGIN_OUTPUT_NAME");
    if (plugin != nullptr && *plugin != '\0')
        return {plugin};
    return options.outputs;
}

// A scene on each wanted output, made as outputs come and let go as their
// surfaces go.
class CLayerScenes : public CWaylandSurfaceOwner {
public:
    CLayerScenes(CWaylandHost& host, const ProgramOptions& options, CViewSetup& views)
        : host(host), options(options), views(views), wanted(WantedOutputs(options))
    {
    }

    bool Wanted(const CWaylandOutput& output) const
    {
        return wanted.empty() ||
               std::find(wanted.begin(), wanted.end(), output.Name()) != wanted.end();
    }

    // A scene on output, shown; empty, else the cause, and *closed tells
    // whether the compositor closed the surface while it was made.
    std::string Add(const CWaylandOutput& output, bool* closed = nullptr)
    {
        auto scene = std::make_unique<OutputScene>(host);
        scene->platform = host.AddSurface(output, options.target == ProgramOptions::Target::Overlay
                                                      ? WaylandLayer::Overlay
                                                      : WaylandLayer::Background);
        if (scene->platform == nullptr)
            return "the output " + output.Name() + " has a surface already";
        const std::string unusable = scene->platform->Attach();
        if (closed != nullptr)
            *closed = scene->platform->Closed();
        if (!unusable.empty())
            return unusable;
        scene->view = std::make_unique<CChildView>(*scene->platform);
        const std::string noView = views.Create(*scene->view);
        if (!noView.empty())
            return noView;
        scene->platform->Show();
        scenes.push_back(std::move(scene));
        return std::string();
    }

    void OutputReady(const CWaylandOutput& output) override
    {
        if (!Wanted(output))
            return;
        // The program goes on for the outputs it has: one that came and
        // cannot be drawn on is no reason to leave them.
        const std::string unusable = Add(output);
        if (!unusable.empty())
            WaylandTrace().Line(output.Name() + ": no scene: " + unusable);
    }

    void SurfaceGoing(CWaylandPlatform& platform) override
    {
        // As the layer shell asks: a closed surface is not made again; the
        // output gets a new one only if it comes anew.
        Drop([&](const OutputScene& scene) { return scene.platform == &platform; });
    }

    // Scenes in the reverse of the order made.
    ~CLayerScenes() override
    {
        while (!scenes.empty())
            scenes.pop_back();
    }

private:
    template <typename Which>
    void Drop(Which which)
    {
        scenes.erase(std::remove_if(
                         scenes.begin(), scenes.end(),
                         [&](const std::unique_ptr<OutputScene>& scene) { return which(*scene); }),
                     scenes.end());
    }

    CWaylandHost& host;
    const ProgramOptions& options;
    CViewSetup& views;
    const std::vector<std::string> wanted;
    std::vector<std::unique_ptr<OutputScene>> scenes;
};

// "A, B and C".
std::string Listed(const std::vector<std::string>& names, const char* last)
{
    std::string listed;
    for (std::size_t i = 0; i < names.size(); ++i)
        listed += (i == 0 ? "" : i + 1 == names.size() ? last : ", ") + names[i];
    return listed;
}

std::string NoneWanted(const CWaylandHost& host, const std::vector<std::string>& wanted)
{
    std::vector<std::string> present;
    for (const CWaylandOutput* output : host.Outputs())
        present.push_back(output->Name());
    if (wanted.empty() || present.empty())
        return "the Wayland compositor shows no output to draw on";
    return "the Wayland compositor has no output named " + Listed(wanted, " or ") + " (it has " +
           Listed(present, " and ") + ")";
}

// Everything that needs the connection, and closes nothing of it.
int RunOnCompositor(CWaylandHost& host, const ProgramOptions& options, CViewSetup& views)
{
    CLayerScenes scenes(host, options, views);
    // Taken first: an output withdrawn while a surface waits for its size
    // leaves the host's list (it lives on until the loop has told scenes).
    std::vector<const CWaylandOutput*> first;
    for (const CWaylandOutput* output : host.Outputs()) {
        if (output->Ready() && scenes.Wanted(*output))
            first.push_back(output);
    }
    bool any = false;
    for (const CWaylandOutput* output : first) {
        bool closed = false;
        const std::string unusable = scenes.Add(*output, &closed);
        if (unusable.empty()) {
            any = true;
            continue;
        }
        // Unplugged while its surface was made, as the compositor closed the
        // surface and withdrew the output: the others go on without it, as
        // they would later.
        const std::vector<const CWaylandOutput*> present = host.Outputs();
        const bool withdrawn = std::find(present.begin(), present.end(), output) == present.end();
        if (!closed || !withdrawn)
            return Fault(unusable);
        WaylandTrace().Line(output->Name() + ": no scene: " + unusable);
    }
    if (!any)
        return Fault(NoneWanted(host, WantedOutputs(options)));

    switch (host.Run(scenes)) {
    case HostEnd::StopSignal:
    case HostEnd::Touched:
        return 0;
    case HostEnd::ConnectionLost:
        return Fault("the Wayland connection failed: " + host.Globals().ConnectionError());
    case HostEnd::WindowGone:
    case HostEnd::WaitFailed:
        break;
    }
    return Fault("waiting for the Wayland compositor failed");
}

} // namespace

CBackgroundApp::CBackgroundApp(const ProgramOptions& options) : CProgramMode(options, true) {}

std::optional<int> CBackgroundApp::Open()
{
    const bool overlay = Options().target == ProgramOptions::Target::Overlay;
    std::string cause;
    if (!host.Open(overlay ? "overlay mode" : "background mode", overlay, &cause))
        return Fault(cause);
    const std::string option = overlay ? "--overlay" : "--background";
    if (host.Globals().LayerShell() == nullptr)
        return Fault("this Wayland compositor has no layer shell (zwlr_layer_shell_v1), so " +
                     option + " cannot draw there; --fullscreen works there");
    // The overlay ends at the first touch of a seat's devices: with no seat
    // only a signal could end it.
    if (overlay && !host.HasSeat())
        return Fault("--overlay ends at the first key, button or touch, and this Wayland "
                     "compositor has no seat (wl_seat) to give one");
    return std::nullopt;
}

int CBackgroundApp::Run()
{
    // Mesa loads its driver meanwhile, while the surfaces get their sizes.
    return RunOnCompositor(host, Options(), Views());
}
