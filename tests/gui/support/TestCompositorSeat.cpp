// A seat with no input devices, as a headless compositor with none plugged
// in has: capabilities 0, and nothing ever comes of it.

#include "TestCompositorWorld.h"

#include <wayland-server-protocol.h>

namespace testcompositor {
namespace {

void NoDevice(wl_client*, wl_resource* seat, std::uint32_t)
{
    wl_resource_post_error(seat, WL_SEAT_ERROR_MISSING_CAPABILITY,
                           "this seat has no keyboard, pointer or touch screen");
}

const struct wl_seat_interface kSeat = {NoDevice, NoDevice, NoDevice, DestroyResource};

void Bind(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    wl_resource* resource =
        wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    if (resource == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    wl_resource_set_implementation(resource, &kSeat, data, nullptr);
    wl_seat_send_capabilities(resource, 0);
    if (version >= WL_SEAT_NAME_SINCE_VERSION)
        wl_seat_send_name(resource, "seat0");
}

} // namespace

wl_global* CreateSeatGlobal(World* world)
{
    return wl_global_create(world->Display(), &wl_seat_interface, 7, world, Bind);
}

} // namespace testcompositor
