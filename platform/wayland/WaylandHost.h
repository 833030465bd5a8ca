#pragma once

#include "HostTimers.h"
#include "StopSignalPipe.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CWaylandOutput;
class CWaylandPlatform;
class CWaylandSeat;
class CWaylandSurfaceOwner;
struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;

// Why a Wayland host's loop ended.
enum class WaylandEnd { StopSignal, Touched, ConnectionLost, WaitFailed };

// The one owner of what background and overlay mode run on: the compositor
// connection and its globals, the outputs as they come and go, the seats
// when input is watched, the timers, the stop signals and the loop that
// handles the compositor's events, timer ticks and paints of every
// platform's surface on this thread. The stop signals are caught from
// construction on.
class CWaylandHost {
public:
    CWaylandHost();
    ~CWaylandHost();
    CWaylandHost(const CWaylandHost&) = delete;
    CWaylandHost& operator=(const CWaylandHost&) = delete;

    // Connects as libwayland does (WAYLAND_SOCKET, else WAYLAND_DISPLAY or
    // "wayland-0") and learns the globals and the outputs' names and scales.
    // With watchInput, the seats' keyboards, pointers and touch screens too.
    // False, with the cause for the user in *cause, when that fails; mode
    // names what needs the compositor ("background mode").
    bool Open(const std::string& mode, bool watchInput, std::string* cause);
    wl_display* Display() const { return display; }
    wl_compositor* Compositor() const { return compositor; }
    wl_shm* Shm() const { return shm; }
    // Null when the compositor has no layer shell.
    zwlr_layer_shell_v1* LayerShell() const { return layerShell; }
    // Both null unless the compositor has both.
    wp_fractional_scale_manager_v1* FractionalScales() const;
    wp_viewporter* Viewporter() const;
    // Whether the compositor offers a seat, which only a host that watches
    // input binds.
    bool HasSeat() const { return !seats.empty(); }
    // The outputs known so far, ready or not.
    const std::vector<std::unique_ptr<CWaylandOutput>>& Outputs() const { return outputs; }

    // Waits until the compositor has answered everything asked so far;
    // false when the connection failed.
    bool Roundtrip();
    // The protocol or system error that broke the connection, for the user.
    std::string ConnectionError() const;

    // A periodic timer of owner calling tick, replacing owner's of that id.
    void StartTimer(const void* owner, std::uintptr_t id, unsigned period,
                    std::function<void()> tick);
    void StopTimers(const void* owner);

    // A platform's surface joins and leaves the loop.
    void Join(CWaylandPlatform* platform);
    void Leave(CWaylandPlatform* platform);

    // Runs the joined surfaces, telling owner of outputs that come and go
    // and surfaces the compositor closes, until a stop signal, a touch of
    // the watched input, the connection's loss or a failed wait, and says
    // which.
    WaylandEnd Run(CWaylandSurfaceOwner& owner);

    // The registry's side.
    void Announced(std::uint32_t name, const char* interface, std::uint32_t version);
    void Withdrawn(std::uint32_t name);

private:
    void BindOutput(std::uint32_t name, std::uint32_t version);
    bool Touched() const;
    // Tells owner what the last events changed.
    void Settle(CWaylandSurfaceOwner& owner);

    CStopSignalPipe stop;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    wp_fractional_scale_manager_v1* fractionalScales = nullptr;
    wp_viewporter* viewporter = nullptr;
    bool watchInput = false;
    // Outputs announced before every global is known wait here (name,
    // version): an output needs the xdg output manager, announced after it
    // or before.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> unboundOutputs;
    bool globalsKnown = false;
    std::vector<std::unique_ptr<CWaylandOutput>> outputs;
    // Withdrawn by the compositor, to go once the owner has let them go.
    std::vector<std::unique_ptr<CWaylandOutput>> leaving;
    std::vector<std::unique_ptr<CWaylandSeat>> seats;
    std::vector<CWaylandPlatform*> platforms;
    CHostTimers timers;
};
