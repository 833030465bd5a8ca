// wl_compositor version 4: surfaces with their buffers, damage, frame
// callbacks and scale, and regions, which nothing here needs but their
// existence.

#include "TestCompositorWorld.h"

#include <wayland-server-protocol.h>

#include <algorithm>

namespace testcompositor {

namespace {

// Collects what a client requests for a surface and applies it at the commit. Commit first asks
// LayerCommit whether the layer surface allows it, then takes over scale and damage, updates the
// picture, swaps the held buffer and queues the frame callbacks, and last reports to
// LayerCommitted. ShowBuffer builds the picture a compositor would show if it copied nothing but
// the damaged areas, and marks the pixels where that differs from the buffer. World keeps the list
// of surfaces, so that buffers and callbacks that go away are forgotten here too.
constexpr auto Of = DataOf<Surface>;

void Attach(wl_client*, wl_resource* resource, wl_resource* buffer, std::int32_t, std::int32_t)
{
    Surface* surface = Of(resource);
    // Tells an attach of no buffer, which takes the surface's content away, from a commit without
    // any attach, which keeps the buffer held so far.
    surface->attached = true;
    surface->pendingBuffer = buffer != nullptr ? DataOf<Buffer>(buffer) : nullptr;
}

void Damage(wl_client*, wl_resource* resource, std::int32_t x, std::int32_t y, std::int32_t width,
            std::int32_t height)
{
    // Surface units, kept apart from the buffer damage because the scale to convert them with is
    // known at the commit.
    Of(resource)->pendingDamage.push_back(Box{x, y, width, height});
}

void DamageBuffer(wl_client*, wl_resource* resource, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height)
{
    Of(resource)->pendingBufferDamage.push_back(Box{x, y, width, height});
}

// The commit's damage in buffer pixels, at the scale it brings.
std::vector<Box> TakeDamage(Surface* surface)
{
    // Buffer damage is in pixels already and needs no scaling.
    std::vector<Box> damage = std::move(surface->pendingBufferDamage);
    for (const Box& box : surface->pendingDamage) {
        // Clamped first: clients damage "everything" with INT32_MAX.
        const auto scaled = [&](std::int32_t units) {
            // The product is formed in 64 bits and limited to 2^30 either way. At scale 2 a box at
            // 10, 10 of 50 by 20 becomes one at 20, 20 of 100 by 40.
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(
                std::int64_t(units) * surface->scale, -(1 << 30), 1 << 30));
        };
        damage.push_back(Box{scaled(box.x), scaled(box.y), scaled(box.width), scaled(box.height)});
    }
    // Both lists must be empty for the next commit; a vector that was moved from is not sure to
    // be.
    surface->pendingDamage.clear();
    surface->pendingBufferDamage.clear();
    return damage;
}

void CallbackGone(wl_resource* resource)
{
    DataOf<World>(resource)->ForgetCallback(resource);
}

// The callback waits in pendingFrames until the surface's next commit, so asking for a frame
// without committing brings no answer.
void Frame(wl_client* client, wl_resource* resource, std::uint32_t id)
{
    Surface* surface = Of(resource);
    wl_resource* callback = wl_resource_create(client, &wl_callback_interface, 1, id);
    if (callback == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    // wl_callback has no requests, hence no table. The World is its data, so that CallbackGone can
    // take it out of the lists.
    wl_resource_set_implementation(callback, nullptr, surface->world, CallbackGone);
    surface->pendingFrames.push_back(callback);
}

void SetRegion(wl_client*, wl_resource*, wl_resource*) {}

void Commit(wl_client*, wl_resource* resource)
{
    Surface* surface = Of(resource);
    const bool newBuffer = surface->attached && surface->pendingBuffer != nullptr;
    // Runs before anything is applied: a refused commit leaves the held buffer and the picture
    // untouched, and the client has its error.
    if (surface->layer != nullptr && !LayerCommit(surface->layer, newBuffer))
        return;
    // Must come before TakeDamage, which scales by surface->scale.
    surface->scale = surface->pendingScale;
    const std::vector<Box> damage = TakeDamage(surface);
    // Has to happen before the swap below, which clears pendingBuffer.
    if (newBuffer)
        ShowBuffer(surface, *surface->pendingBuffer, damage);
    bool heldChanged = false;
    if (surface->attached) {
        // The buffer held until now must be as it was committed: written
        // while held, it tears what the compositor shows. It is free again
        // now, unless it comes back.
        Buffer* held = surface->buffer;
        if (held != nullptr) {
            // Compares the copy taken when the buffer was committed with the memory the client
            // shares now.
            heldChanged = !std::equal(held->held.begin(), held->held.end(), held->Bytes());
            // A buffer attached again stays held: it gets no release, and its copy is renewed
            // below.
            if (held != surface->pendingBuffer) {
                held->held.clear();
                wl_buffer_send_release(held->resource);
            }
        }
        surface->buffer = surface->pendingBuffer;
        surface->pendingBuffer = nullptr;
        surface->attached = false;
        // With no buffer there is nothing to copy, and the surface holds none until the next
        // attach.
        if (Buffer* shown = surface->buffer)
            shown->held.assign(shown->Bytes(), shown->Bytes() + shown->Size());
    }
    // Callbacks are queued on commits without a buffer as well, and on those of a closed layer
    // surface.
    surface->world->FramesCommitted(surface->pendingFrames);
    if (surface->layer != nullptr)
        LayerCommitted(surface->layer, surface->buffer, newBuffer, heldChanged);
}

void SetTransform(wl_client*, wl_resource* resource, std::int32_t transform)
{
    // The protocol numbers the transforms 0 to 7. A valid one is accepted without effect.
    if (transform < WL_OUTPUT_TRANSFORM_NORMAL || transform > WL_OUTPUT_TRANSFORM_FLIPPED_270)
        wl_resource_post_error(resource, WL_SURFACE_ERROR_INVALID_TRANSFORM,
                               "buffer transform %d is none", transform);
}

void SetScale(wl_client*, wl_resource* resource, std::int32_t scale)
{
    if (scale < 1)
        wl_resource_post_error(resource, WL_SURFACE_ERROR_INVALID_SCALE,
                               "buffer scale %d is not positive", scale);
    else
        Of(resource)->pendingScale = scale;
}

// Fills its place in the table: the request came with version 5, and the global offers 4.
void Offset(wl_client*, wl_resource*, std::int32_t, std::int32_t) {}

// SetRegion stands twice, for the opaque and the input region. The entries follow the order of the
// protocol's requests.
const struct wl_surface_interface kSurface = {
    DestroyResource, Attach,       Damage,   Frame,        SetRegion, SetRegion,
    Commit,          SetTransform, SetScale, DamageBuffer, Offset,
};

// World unlinks the surface from its list and its layer surface before the delete, so neither
// keeps a dangling pointer.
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
    // Listed so that BufferGone and ForgetCallback can clear this surface's pointers.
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

// surface->damaged holds the pixels as copied through damage alone, over many commits. If a client
// redraws pixel 5, 5 but damages another area, damaged keeps the old colour there, and the picture
// gets kUndecidedPixel.
void ShowBuffer(Surface* surface, const Buffer& buffer, const std::vector<Box>& damage)
{
    const std::uint8_t* bytes = buffer.Bytes();
    // Drops the alpha byte, so two pixels that differ in alpha alone count as equal.
    const auto at = [&](std::int32_t x, std::int32_t y) {
        return reinterpret_cast<const std::uint32_t*>(bytes +
                                                      std::ptrdiff_t(y) * buffer.stride)[x] &
               0x00ffffffu;
    };
    CommittedPicture& picture = surface->picture;
    const std::size_t size = std::size_t(buffer.width) * std::size_t(buffer.height);
    // A buffer of a new size is taken whole, as a compositor makes a new
    // texture for it.
    const bool whole = picture.width != buffer.width || picture.height != buffer.height;
    // Set after the comparison with the old size above, which would otherwise find no change.
    picture.width = buffer.width;
    picture.height = buffer.height;
    if (whole)
        surface->damaged.assign(size, 0);
    const std::vector<Box> all{Box{0, 0, buffer.width, buffer.height}};
    for (const Box& box : whole ? all : damage) {
        // The box is clipped to the buffer: x -10 and width 30 cover columns 0 to 19. The right
        // and bottom edges are added in 64 bits, as two values of 2^30 overflow 32. A box wholly
        // outside gives an empty loop.
        const std::int32_t left = std::max(box.x, 0);
        const std::int32_t top = std::max(box.y, 0);
        const std::int32_t right =
            std::min<std::int64_t>(std::int64_t(box.x) + box.width, buffer.width);
        const std::int32_t bottom =
            std::min<std::int64_t>(std::int64_t(box.y) + box.height, buffer.height);
        for (std::int32_t y = top; y < bottom; ++y) {
            for (std::int32_t x = left; x < right; ++x)
                surface->damaged[std::size_t(y) * buffer.width + x] = at(x, y);
        }
    }
    picture.pixels.resize(size);
    // The whole picture is compared, not just the damaged boxes, since missing damage shows
    // outside them.
    for (std::int32_t y = 0; y < buffer.height; ++y) {
        for (std::int32_t x = 0; x < buffer.width; ++x) {
            const std::size_t i = std::size_t(y) * buffer.width + x;
            picture.pixels[i] =
                surface->damaged[i] == at(x, y) ? surface->damaged[i] : kUndecidedPixel;
        }
    }
}

wl_global* CreateCompositorGlobal(World* world)
{
    return wl_global_create(world->Display(), &wl_compositor_interface, 4, world, Bind);
}

} // namespace testcompositor
