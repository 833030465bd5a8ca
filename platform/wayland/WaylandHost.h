#pragma once

#include "HostTimers.h"
#include "StopSignalPipe.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CWaylandOutput;
class CWaylandPlatform;
struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct zwlr_layer_shell_v1;

// Why a Wayland host's loop ended.
enum class WaylandEnd { StopSignal, SurfaceClosed, ConnectionLost, WaitFailed };

// The one owner of what the background mode runs on: the compositor
// connection and its globals, the timers, the stop signals and the loop that
// handles the compositor's events, timer ticks and paints of every output's
// surface on this thread. The stop signals are caught from construction on.
class CWaylandHost {
public:
    CWaylandHost();
    ~CWaylandHost();
    CWaylandHost(const CWaylandHost&) = delete;
    CWaylandHost& operator=(const CWaylandHost&) = delete;

    // Connects as libwayland does (WAYLAND_SOCKET, else WAYLAND_DISPLAY or
    // "wayland-0") and learns the globals and the outputs' properties.
    // False, with the cause for the user in *cause, when that fails.
    bool Open(std::string* cause);
    wl_display* Display() const { return display; }
    wl_compositor* Compositor() const { return compositor; }
    wl_shm* Shm() const { return shm; }
    // Null when the compositor has no layer shell.
    zwlr_layer_shell_v1* LayerShell() const { return layerShell; }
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

    // Runs the platforms' surfaces until a stop signal, a surface's closing,
    // the connection's loss or a failed wait, and says which.
    WaylandEnd Run(const std::vector<CWaylandPlatform*>& platforms);

    // The registry's side.
    void Announced(std::uint32_t name, const char* interface, std::uint32_t version);

private:
    CStopSignalPipe stop;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    std::vector<std::unique_ptr<CWaylandOutput>> outputs;
    CHostTimers timers;
};
