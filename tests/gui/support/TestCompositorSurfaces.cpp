// wl_compositor version 4: surfaces with their buffers, frame callbacks and
// scale, and regions, which nothing here needs but their existence.

#include "TestCompositorWorld.h"

#include <wayland-server-protocol.h>

#include <algorithm>

namespace testcompositor {

namespace {

constexpr auto Of = DataOf<Surface>;

void Attach(wl_client*, wl_resource* resource, wl_resource* buffer, std::int32_t, std::int32_t)
{
    Surface* surface = Of(resource);
    surface->attached = true;
    surface->pendingBuffer = buffer != nullptr ? DataOf<Buffer>(buffer) : nullptr;
}

void Damage(wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void CallbackGone(wl_resource* resource)
{
    DataOf<World>(resource)->ForgetCallback(resource);
}

void Frame(wl_client* client, wl_resource* resource, std::uint32_t id)
{
    Surface* surface = Of(resource);
    wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
    if (callback == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    wl_resource_set_implementation(callback, nullptr, surface->world, CallbackGone);
    surface->pendingFrames.push_back(callback);
}

void SetRegion(wl_client*, wl_resource*, wl_resource*) {}

void Commit(wl_client*, wl_resource* resource)
{
    Surface* surface = Of(resource);
    const bool newBuffer = surface->attached && surface->pendingBuffer != nullptr;
    if (surface->layer != nullptr && !LayerCommit(surface->layer, newBuffer))
        return;
    bool heldChanged = false;
    if (surface->attached) {
        // The buffer held until now must be as it was committed: written
        // while held, it tears what the compositor shows. It is free again
        // now, unless it comes back.
        Buffer* held = surface->buffer;
        if (held != nullptr) {
            heldChanged = !std::equal(held->held.begin(), held->held.end(), held->Bytes());
            if (held != surface->pendingBuffer) {
                held->held.clear();
                wl_buffer_send_release(held->resource);
            }
        }
        surface->buffer = surface->pendingBuffer;
        surface->pendingBuffer = nullptr;
        surface->attached = false;
        if (Buffer* shown = surface->buffer)
            shown->held.assign(shown->Bytes(), shown->Bytes() + shown->Size());
    }
    surface->world->FramesCommitted(surface->pendingFrames);
    if (surface->layer != nullptr)
        LayerCommitted(surface->layer, surface->buffer, newBuffer, heldChanged);
}

void SetTransform(wl_client*, wl_resource* resource, std::int32_t transform)
{
    if (transform < WL_OUTPUT_TRANSFORM_NORMAL || transform > WL_OUTPUT_TRANSFORM_FLIPPED_270)
        wl_resource_post_error(resource, WL_SURFACE_ERROR_INVALID_TRANSFORM,
                               "buffer transform %d is none", transform);
}

void SetScale(wl_client*, wl_resource* resource, std::int32_t scale)
{
    if (scale < 1)
        wl_resource_post_error(resource, WL_SURFACE_ERROR_INVALID_SCALE,
                               "buffer scale %d is not positive", scale);
}

void Offset(wl_client*, wl_resource*, std::int32_t, std::int32_t) {}

const struct wl_surface_interface kSurface = {
    DestroyResource, Attach,       Damage,   Frame,  SetRegion, SetRegion,
    Commit,          SetTransform, SetScale, Damage, Offset,
};

void SurfaceGone(wl_resource* resource)
{
    Surface* surface = Of(resource);
    surface->world->SurfaceGone(surface);
    delete surface;
}

void RegionChange(wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
}

const struct wl_region_interface kRegion = {DestroyResource, RegionChange, RegionChange};

void CreateSurface(wl_client* client, wl_resource* resource, std::uint32_t id)
{
    wl_resource* made =
        wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(resource), id);
    if (made == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    auto* surface = new Surface;
    surface->world = DataOf<World>(resource);
    surface->resource = made;
    wl_resource_set_implementation(made, &kSurface, surface, SurfaceGone);
    surface->world->SurfaceMade(surface);
}

void CreateRegion(wl_client* client, wl_resource*, std::uint32_t id)
{
    wl_resource* made = wl_resource_create(client, &wl_region_interface, 1, id);
    if (made == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    wl_resource_set_implementation(made, &kRegion, nullptr, nullptr);
}

const struct wl_compositor_interface kCompositor = {CreateSurface, CreateRegion};

void Bind(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    wl_resource* resource =
        wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id);
    if (resource == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    wl_resource_set_implementation(resource, &kCompositor, data, nullptr);
}

} // namespace

wl_global* CreateCompositorGlobal(World* world)
{
    return wl_global_create(world->Display(), &wl_compositor_interface, 4, world, Bind);
}

} // namespace testcompositor
