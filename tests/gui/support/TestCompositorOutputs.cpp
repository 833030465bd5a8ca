// wl_output version 4 and zxdg_output_manager_v1 version 3: each output's
// mode, scale and name. A removed output's resources stay usable until the
// client lets go of them.

#include "TestCompositorWorld.h"

#include "xdg-output-server-protocol.h"

#include <wayland-server-protocol.h>

namespace testcompositor {

namespace {

// Announces outputs to clients, through wl_output and through the xdg-output objects made from it.
// The Output is the data of its global and of each wl_output resource, so the handlers reach World
// through it. Binding adds the resource to the output's list, which World::ResizeOutput uses to
// send a new mode, and destroying the resource takes it out again. Events are sent in a batch
// closed by a done event, as far as the client's version knows them.
constexpr auto Of = DataOf<Output>;

void Release(wl_client*, wl_resource* resource)
{
    Output* output = Of(resource);
    // Must come before the destroy: OutputReleased looks for layer surfaces still naming this
    // resource, and destroying it runs OutputGone, which clears those very pointers.
    output->world->OutputReleased(output, resource);
    wl_resource_destroy(resource);
}

const struct wl_output_interface kOutput = {Release};

// Reached by a release and by a client's disconnect alike. It forgets the resource; the Output
// itself belongs to World.
void OutputGone(wl_resource* resource)
{
    Of(resource)->world->OutputResourceGone(resource);
}

void BindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    auto* output = static_cast<Output*>(data);
    wl_resource* resource =
        wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    if (resource == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    wl_resource_set_implementation(resource, &kOutput, output, OutputGone);
    output->resources.push_back(resource);
    // The geometry event wants millimetres: 1920 pixels give 1920 * 254 / 960 = 508, and 1080 give
    // 285, rounded down.
    const OutputRecord& record = output->record;
    // About 96 dots an inch.
    wl_output_send_geometry(resource, 0, 0, record.width * 254 / 960, record.height * 254 / 960,
                            WL_OUTPUT_SUBPIXEL_UNKNOWN, "Zenthar tests", record.name.c_str(),
                            WL_OUTPUT_TRANSFORM_NORMAL);
    // The refresh rate is in millihertz, so 60000 stands for 60 Hz.
    wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, record.width,
                        record.height, 60000);
    // A client must not be sent events newer than the version it bound. Version 1 gets geometry
    // and mode, version 2 adds scale and done, version 4 name and description.
    if (version >= WL_OUTPUT_SCALE_SINCE_VERSION)
        wl_output_send_scale(resource, output->scale);
    if (version >= WL_OUTPUT_NAME_SINCE_VERSION) {
        wl_output_send_name(resource, record.name.c_str());
        wl_output_send_description(resource, ("test output " + record.name).c_str());
    }
    if (version >= WL_OUTPUT_DONE_SINCE_VERSION)
        wl_output_send_done(resource);
}

const struct zxdg_output_v1_interface kXdgOutput = {DestroyResource};

void GetXdgOutput(wl_client* client, wl_resource* resource, std::uint32_t id,
                  wl_resource* outputResource)
{
    const int version = wl_resource_get_version(resource);
    wl_resource* made = wl_resource_create(client, &zxdg_output_v1_interface, version, id);
    if (made == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    // Needs neither data nor a destroy handler: its events are all sent below, and nothing refers
    // to the object afterwards.
    wl_resource_set_implementation(made, &kXdgOutput, nullptr, nullptr);
    const Output* output = Of(outputResource);
    zxdg_output_v1_send_logical_position(made, 0, 0);
    // Logical size is the mode divided by the scale: 3840 by 2160 at scale 2 is announced as 1920
    // by 1080.
    zxdg_output_v1_send_logical_size(made, output->record.width / output->scale,
                                     output->record.height / output->scale);
    if (version >= ZXDG_OUTPUT_V1_NAME_SINCE_VERSION) {
        zxdg_output_v1_send_name(made, output->record.name.c_str());
        zxdg_output_v1_send_description(made, ("test output " + output->record.name).c_str());
    }
    // From version 3 on the output's own done closes these events.
    if (version >= 3 && wl_resource_get_version(outputResource) >= WL_OUTPUT_DONE_SINCE_VERSION)
        wl_output_send_done(outputResource);
    else
        zxdg_output_v1_send_done(made);
}

// The order is that of the protocol's requests, destroy first.
const struct zxdg_output_manager_v1_interface kXdgOutputManager = {DestroyResource, GetXdgOutput};

void BindXdgOutputManager(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    wl_resource* resource = wl_resource_create(client, &zxdg_output_manager_v1_interface,
                                               static_cast<int>(version), id);
    if (resource == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    wl_resource_set_implementation(resource, &kXdgOutputManager, data, nullptr);
}

} // namespace

// Each output has a global of its own with the Output as its data, so that pointer must stay valid
// as long as the global and the resources bound from it.
wl_global* CreateOutputGlobal(World* world, Output* output)
{
    return wl_global_create(world->Display(), &wl_output_interface, 4, output, BindOutput);
}

wl_global* CreateXdgOutputGlobal(World* world)
{
    return wl_global_create(world->Display(), &zxdg_output_manager_v1_interface, 3, world,
                            BindXdgOutputManager);
}

} // namespace testcompositor
