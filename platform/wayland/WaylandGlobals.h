#pragma once

#include <cstdint>
#include <string>

struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;

// The compositor connection and the globals that surfaces and outputs are
// made with, each bound at the version the program speaks. Destroys them
// and disconnects on destruction.
class CWaylandGlobals {
public:
    CWaylandGlobals() = default;
    ~CWaylandGlobals();
    CWaylandGlobals(const CWaylandGlobals&) = delete;
    CWaylandGlobals& operator=(const CWaylandGlobals&) = delete;

    // Connects as libwayland does (WAYLAND_SOCKET, else WAYLAND_DISPLAY or
    // "wayland-0"); false, with the cause for the user in *cause, when that
    // fails; mode names what needs the compositor ("background mode").
    bool Connect(const std::string& mode, std::string* cause);
    // Binds the global announced when it is one of these; whether it was.
    bool Bind(wl_registry* registry, std::uint32_t name, const std::string& interface,
              std::uint32_t version);

    wl_display* Display() const { return display; }
    // Null until announced (the compositor only with version 4).
    wl_compositor* Compositor() const { return compositor; }
    wl_shm* Shm() const { return shm; }
    zwlr_layer_shell_v1* LayerShell() const { return layerShell; }
    // Null unless version 2, which brings the outputs' names.
    zxdg_output_manager_v1* XdgOutputs() const { return xdgOutputs; }
    // Both null unless the compositor has both.
    wp_fractional_scale_manager_v1* FractionalScales() const;
    wp_viewporter* Viewporter() const;

    // Waits until the compositor has answered everything asked so far;
    // false when the connection failed.
    bool Roundtrip() const;
    // The protocol or system error that broke the connection, for the user.
    std::string ConnectionError() const;

private:
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    wp_fractional_scale_manager_v1* fractionalScales = nullptr;
    wp_viewporter* viewporter = nullptr;
};
