/*
 * Opens the compositor connection, binds the globals the program draws with and words connection
 * failures for the user. Connect comes first; each global announced on the registry is then passed
 * to Bind, which keeps those it knows. What was not bound stays null, which the getters pass on
 * and the destructor skips.
 */
#include "WaylandGlobals.h"

#include "WaylandBind.h"
#include "fractional-scale-client-protocol.h"
#include "layer-shell-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-client-protocol.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string DisplayName()
{
    // Tested first because libwayland prefers it: it holds the number of an open descriptor, and
    // WAYLAND_DISPLAY is then not used.
    if (std::getenv("WAYLAND_SOCKET") != nullptr)
        return "the Wayland socket WAYLAND_SOCKET names";
    const char* named = std::getenv("WAYLAND_DISPLAY");
    return std::string("Wayland display \"") + (named != nullptr ? named : "wayland-0") + "\"";
}

} // namespace

// The display goes last, since destroying the other objects needs the connection. Whatever else
// was made on it must be destroyed before this runs.
CWaylandGlobals::~CWaylandGlobals()
{
    if (layerShell != nullptr) {
        // Older versions have no destroy request, and sending one would be a protocol error; for
        // them only the client's side is freed.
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
    if (display != nullptr)
        wl_display_disconnect(display);
}

bool CWaylandGlobals::Connect(const std::string& mode, std::string* cause)
{
    // Checked before connecting, so that with neither variable set the user reads this cause and
    // not that of a failed connection to wayland-0.
    if (std::getenv("WAYLAND_SOCKET") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        *cause = mode + " needs a Wayland compositor: WAYLAND_DISPLAY is not set";
        return false;
    }
    display = wl_display_connect(nullptr);
    if (display == nullptr) {
        *cause = "cannot connect to " + DisplayName() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Compares the interface name with each known one. The version bound is the lower of two: a layer
// shell offered at 4 is bound at 3, one offered at 2 at 2. A compositor below version 4 or an
// output manager below 2 matches no branch, so the result is false and its pointer stays null.
bool CWaylandGlobals::Bind(wl_registry* registry, std::uint32_t name, const std::string& what,
                           std::uint32_t version)
{
    // Version 4 brings damage in buffer pixels.
    if (what == wl_compositor_interface.name && version >= 4)
        compositor =
            WaylandBind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    else if (what == wl_shm_interface.name)
        shm = WaylandBind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    else if (what == zwlr_layer_shell_v1_interface.name)
        layerShell = WaylandBind<zwlr_layer_shell_v1>(registry, name,
                                                      &zwlr_layer_shell_v1_interface, version, 3);
    // Version 2 brings the outputs' names.
    else if (what == zxdg_output_manager_v1_interface.name && version >= 2)
        xdgOutputs = WaylandBind<zxdg_output_manager_v1>(
            registry, name, &zxdg_output_manager_v1_interface, version, 3);
    else if (what == wp_fractional_scale_manager_v1_interface.name)
        fractionalScales = WaylandBind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    else if (what == wp_viewporter_interface.name)
        viewporter =
            WaylandBind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    else
        return false;
    return true;
}

wp_fractional_scale_manager_v1* CWaylandGlobals::FractionalScales() const
{
    // A fractional scale is applied by giving the surface its size through a viewport, so neither
    // is offered without the other. This also gives null while just one of them has been
    // announced.
    return viewporter != nullptr ? fractionalScales : nullptr;
}

wp_viewporter* CWaylandGlobals::Viewporter() const
{
    return fractionalScales != nullptr ? viewporter : nullptr;
}

bool CWaylandGlobals::Roundtrip() const
{
    // Listeners run inside this call, so globals may be announced or withdrawn before it returns.
    return wl_display_roundtrip(display) >= 0;
}

std::string CWaylandGlobals::ConnectionError() const
{
    const int error = wl_display_get_error(display);
    if (error == 0)
        return "the compositor closed the connection";
    // Only EPROTO has protocol details behind it; other values are plain errno codes.
    if (error != EPROTO)
        return std::strerror(error);
    // Can stay null when the object is not known, hence the other wording below. The code has a
    // meaning only within its interface.
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
    return std::string("protocol error ") + std::to_string(code) + " on " +
           (interface != nullptr ? interface->name : "an unknown object");
}
