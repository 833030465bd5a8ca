#include "WaylandHost.h"

#include "WaylandOutput.h"
#include "WaylandPlatform.h"
#include "WaylandSeat.h"
#include "WaylandSurfaceOwner.h"
#include "WaylandTrace.h"
#include "fractional-scale-client-protocol.h"
#include "layer-shell-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

void Global(void* data, wl_registry*, std::uint32_t name, const char* interface,
            std::uint32_t version)
{
    static_cast<CWaylandHost*>(data)->Announced(name, interface, version);
}

void GlobalRemove(void* data, wl_registry*, std::uint32_t name)
{
    static_cast<CWaylandHost*>(data)->Withdrawn(name);
}

const wl_registry_listener kRegistry = {Global, GlobalRemove};

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted)
{
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

std::string DisplayName()
{
    if (std::getenv("WAYLAND_SOCKET") != nullptr)
        return "the Wayland socket WAYLAND_SOCKET names";
    const char* named = std::getenv("WAYLAND_DISPLAY");
    return std::string("Wayland display \"") + (named != nullptr ? named : "wayland-0") + "\"";
}

} // namespace

CWaylandHost::CWaylandHost() = default;

CWaylandHost::~CWaylandHost()
{
    timers.Clear();
    seats.clear();
    leaving.clear();
    outputs.clear();
    if (layerShell != nullptr) {
        if (zwlr_layer_shell_v1_get_version(layerShell) >=
            ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
            zwlr_layer_shell_v1_destroy(layerShell);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell));
    }
    if (xdgOutputs != nullptr)
        zxdg_output_manager_v1_destroy(xdgOutputs);
    if (fractionalScales != nullptr)
        wp_fractional_scale_manager_v1_destroy(fractionalScales);
    if (viewporter != nullptr)
        wp_viewporter_destroy(viewporter);
    if (shm != nullptr)
        wl_shm_destroy(shm);
    if (compositor != nullptr)
        wl_compositor_destroy(compositor);
    if (registry != nullptr)
        wl_registry_destroy(registry);
    if (display != nullptr)
        wl_display_disconnect(display);
}

bool CWaylandHost::Open(const std::string& mode, bool watch, std::string* cause)
{
    watchInput = watch;
    if (std::getenv("WAYLAND_SOCKET") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        *cause = mode + " needs a Wayland compositor: WAYLAND_DISPLAY is not set";
        return false;
    }
    display = wl_display_connect(nullptr);
    if (display == nullptr) {
        *cause = "cannot connect to " + DisplayName() + ": " + std::strerror(errno);
        return false;
    }
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, this);
    // The first answer brings the globals, the second what the outputs
    // bound then say about themselves.
    if (!Roundtrip()) {
        *cause = "the Wayland connection failed: " + ConnectionError();
        return false;
    }
    globalsKnown = true;
    for (const auto& [name, version] : unboundOutputs)
        BindOutput(name, version);
    unboundOutputs.clear();
    if (!Roundtrip()) {
        *cause = "the Wayland connection failed: " + ConnectionError();
        return false;
    }
    if (compositor == nullptr || shm == nullptr) {
        *cause = "the Wayland compositor offers no wl_compositor (version 4) or no wl_shm";
        return false;
    }
    // The program makes its first surfaces on these itself.
    for (const std::unique_ptr<CWaylandOutput>& output : outputs) {
        if (output->Ready())
            output->MarkAnnounced();
    }
    return true;
}

wp_fractional_scale_manager_v1* CWaylandHost::FractionalScales() const
{
    return viewporter != nullptr ? fractionalScales : nullptr;
}

wp_viewporter* CWaylandHost::Viewporter() const
{
    return fractionalScales != nullptr ? viewporter : nullptr;
}

void CWaylandHost::Announced(std::uint32_t name, const char* interface, std::uint32_t version)
{
    const std::string what = interface;
    // Version 4 brings damage in buffer pixels.
    if (what == wl_compositor_interface.name && version >= 4)
        compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    else if (what == wl_shm_interface.name)
        shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    else if (what == zwlr_layer_shell_v1_interface.name)
        layerShell =
            Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 3);
    // Version 2 brings the output's name.
    else if (what == zxdg_output_manager_v1_interface.name && version >= 2)
        xdgOutputs = Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface,
                                                  version, 3);
    else if (what == wp_fractional_scale_manager_v1_interface.name)
        fractionalScales = Bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    else if (what == wp_viewporter_interface.name)
        viewporter = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    else if (what == wl_seat_interface.name && watchInput)
        seats.push_back(std::make_unique<CWaylandSeat>(
            Bind<wl_seat>(registry, name, &wl_seat_interface, version, 4)));
    else if (what == wl_output_interface.name && globalsKnown)
        BindOutput(name, version);
    else if (what == wl_output_interface.name)
        unboundOutputs.emplace_back(name, version);
}

void CWaylandHost::BindOutput(std::uint32_t name, std::uint32_t version)
{
    outputs.push_back(std::make_unique<CWaylandOutput>(
        display, Bind<wl_output>(registry, name, &wl_output_interface, version, 4), name,
        xdgOutputs));
}

void CWaylandHost::Withdrawn(std::uint32_t name)
{
    unboundOutputs.erase(std::remove_if(unboundOutputs.begin(), unboundOutputs.end(),
                                        [&](const auto& output) { return output.first == name; }),
                         unboundOutputs.end());
    const auto gone = std::find_if(outputs.begin(), outputs.end(), [&](const auto& output) {
        return output->GlobalName() == name;
    });
    if (gone == outputs.end())
        return;
    // Surfaces on it still name it: it goes once they have.
    leaving.push_back(std::move(*gone));
    outputs.erase(gone);
}

bool CWaylandHost::Roundtrip()
{
    return wl_display_roundtrip(display) >= 0;
}

std::string CWaylandHost::ConnectionError() const
{
    const int error = wl_display_get_error(display);
    if (error == 0)
        return "the compositor closed the connection";
    if (error != EPROTO)
        return std::strerror(error);
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
    return std::string("protocol error ") + std::to_string(code) + " on " +
           (interface != nullptr ? interface->name : "an unknown object");
}

void CWaylandHost::StartTimer(const void* owner, std::uintptr_t id, unsigned period,
                              std::function<void()> tick)
{
    timers.Start(owner, id, period, std::move(tick));
}

void CWaylandHost::StopTimers(const void* owner)
{
    timers.Stop(owner);
}

void CWaylandHost::Join(CWaylandPlatform* platform)
{
    platforms.push_back(platform);
}

void CWaylandHost::Leave(CWaylandPlatform* platform)
{
    platforms.erase(std::remove(platforms.begin(), platforms.end(), platform), platforms.end());
}

bool CWaylandHost::Touched() const
{
    return std::any_of(seats.begin(), seats.end(),
                       [](const std::unique_ptr<CWaylandSeat>& seat) { return seat->Touched(); });
}

void CWaylandHost::Settle(CWaylandSurfaceOwner& owner)
{
    // Copies: the owner's answers make and destroy platforms.
    for (CWaylandPlatform* platform : std::vector<CWaylandPlatform*>(platforms)) {
        if (platform->Closed())
            owner.SurfaceClosed(*platform);
    }
    while (!leaving.empty()) {
        std::unique_ptr<CWaylandOutput> output = std::move(leaving.back());
        leaving.pop_back();
        // One that went before it was ready was never announced either.
        if (output->Announced())
            WaylandTrace().Line(output->Name() + ": output gone");
        owner.OutputGone(*output);
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        CWaylandOutput& output = *outputs[i];
        if (!output.Ready())
            continue;
        if (!output.Announced()) {
            output.MarkAnnounced();
            output.TakeChange();
            WaylandTrace().Line(output.Name() + ": new output");
            owner.OutputReady(output);
        } else if (output.TakeChange()) {
            for (CWaylandPlatform* platform : platforms) {
                if (&platform->Output() == &output)
                    platform->OutputChanged();
            }
        }
    }
}

WaylandEnd CWaylandHost::Run(CWaylandSurfaceOwner& owner)
{
    for (;;) {
        if (wl_display_dispatch_pending(display) < 0)
            return WaylandEnd::ConnectionLost;
        if (Touched())
            return WaylandEnd::Touched;
        Settle(owner);
        timers.FireDue(CHostTimers::Clock::now());
        for (CWaylandPlatform* platform : platforms)
            platform->PaintIfReady();

        // Events read while painting wait in the queue, where poll cannot
        // see them: handled first.
        if (wl_display_prepare_read(display) != 0)
            continue;
        short wanted = POLLIN;
        if (wl_display_flush(display) < 0) {
            if (errno != EAGAIN) {
                wl_display_cancel_read(display);
                return WaylandEnd::ConnectionLost;
            }
            wanted |= POLLOUT;
        }
        pollfd watched[2] = {{wl_display_get_fd(display), wanted, 0}, {stop.Fd(), POLLIN, 0}};
        const int ready =
            poll(watched, 2, timers.PollTimeout(CHostTimers::Clock::now(), CHostTimers::kForever));
        if (ready < 0 && errno != EINTR) {
            wl_display_cancel_read(display);
            return WaylandEnd::WaitFailed;
        }
        if (watched[1].revents != 0) {
            wl_display_cancel_read(display);
            return WaylandEnd::StopSignal;
        }
        if ((watched[0].revents & POLLIN) != 0) {
            if (wl_display_read_events(display) < 0)
                return WaylandEnd::ConnectionLost;
        } else {
            wl_display_cancel_read(display);
            if ((watched[0].revents & (POLLHUP | POLLERR)) != 0)
                return WaylandEnd::ConnectionLost;
        }
    }
}
