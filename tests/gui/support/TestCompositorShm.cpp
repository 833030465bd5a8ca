// wl_shm version 1: pools mapped from the client's file, and buffers in
// them, checked as a real compositor checks them.

#include "TestCompositorWorld.h"

#include <wayland-server-protocol.h>

#include <sys/mman.h>
#include <unistd.h>

namespace testcompositor {

namespace {

// A pool resource's data: buffers share the pool.
struct PoolHandle {
    // Passed on to the buffers made from the pool, which report to it when they go.
    World* world;
    // A client may destroy the pool right after making its buffers; the mapping lasts until the
    // handle and the last buffer have let go.
    std::shared_ptr<Pool> pool;
};

constexpr auto Of = DataOf<PoolHandle>;

const struct wl_buffer_interface kBuffer = {DestroyResource};

// World clears the surfaces' pointers to the buffer before it is deleted; the delete then gives up
// the buffer's share of the pool.
void BufferGone(wl_resource* resource)
{
    auto* buffer = DataOf<Buffer>(resource);
    buffer->world->BufferGone(buffer);
    delete buffer;
}

void CreateBuffer(wl_client* client, wl_resource* resource, std::uint32_t id, std::int32_t offset,
                  std::int32_t width, std::int32_t height, std::int32_t stride,
                  std::uint32_t format)
{
    PoolHandle* handle = Of(resource);
    if (format != WL_SHM_FORMAT_ARGB8888 && format != WL_SHM_FORMAT_XRGB8888) {
        wl_resource_post_error(resource, WL_SHM_ERROR_INVALID_FORMAT, "format 0x%x is not offered",
                               format);
        return;
    }
    // The end of the buffer is worked out in 64 bits, as stride * height can exceed 32. A 100 by
    // 50 buffer at stride 400 needs 20000 bytes: it fits a pool of that size at offset 0, but not
    // at offset 4.
    if (offset < 0 || width <= 0 || height <= 0 || stride < width * 4 ||
        static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(stride) * height >
            static_cast<std::int64_t>(handle->pool->size)) {
        wl_resource_post_error(resource, WL_SHM_ERROR_INVALID_STRIDE,
                               "buffer %dx%d, stride %d at %d is not inside the pool", width,
                               height, stride, offset);
        return;
    }
    wl_resource* made = wl_resource_create(client, &wl_buffer_interface, 1, id);
    if (made == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    auto* buffer = new Buffer;
    buffer->world = handle->world;
    buffer->resource = made;
    // The buffer keeps the pool and an offset instead of an address, since Resize can move the
    // mapping.
    buffer->pool = handle->pool;
    buffer->offset = offset;
    buffer->width = width;
    buffer->height = height;
    buffer->stride = stride;
    wl_resource_set_implementation(made, &kBuffer, buffer, BufferGone);
}

void Resize(wl_client*, wl_resource* resource, std::int32_t size)
{
    Pool& pool = *Of(resource)->pool;
    if (size < 0 || static_cast<std::size_t>(size) < pool.size) {
        wl_resource_post_error(resource, WL_SHM_ERROR_INVALID_STRIDE, "a pool cannot shrink");
        return;
    }
    // The larger mapping is made before the old one is dropped, so a failure leaves the pool and
    // its buffers as they were.
    void* memory = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, pool.fd, 0);
    if (memory == MAP_FAILED) {
        wl_resource_post_error(resource, WL_SHM_ERROR_INVALID_FD, "the pool's file cannot grow");
        return;
    }
    // Uses the old address and size, so it has to come before both are overwritten.
    munmap(pool.memory, pool.size);
    pool.memory = memory;
    pool.size = static_cast<std::size_t>(size);
}

const struct wl_shm_pool_interface kPool = {CreateBuffer, DestroyResource, Resize};

void PoolGone(wl_resource* resource)
{
    delete Of(resource);
}

void CreatePool(wl_client* client, wl_resource* resource, std::uint32_t id, std::int32_t fd,
                std::int32_t size)
{
    // Until a Pool exists the descriptor has no owner, so the error paths close it themselves.
    if (size <= 0) {
        close(fd);
        wl_resource_post_error(resource, WL_SHM_ERROR_INVALID_STRIDE, "pool size %d", size);
        return;
    }
    // Shared, so that what the client writes later shows here, which Commit needs to notice
    // changes to a held buffer. Reading is enough, as the pixels are not written here.
    void* memory = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        wl_resource_post_error(resource, WL_SHM_ERROR_INVALID_FD,
                               "the pool's file cannot be mapped");
        return;
    }
    // The Pool now owns the descriptor and the mapping. If the resource below cannot be made, its
    // destructor releases both.
    auto pool = std::make_shared<Pool>(fd, memory, static_cast<std::size_t>(size));
    wl_resource* made = wl_resource_create(client, &wl_shm_pool_interface, 1, id);
    if (made == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    auto* handle = new PoolHandle{DataOf<World>(resource), std::move(pool)};
    wl_resource_set_implementation(made, &kPool, handle, PoolGone);
}

const struct wl_shm_interface kShm = {CreatePool};

void Bind(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    wl_resource* resource =
        wl_resource_create(client, &wl_shm_interface, static_cast<int>(version), id);
    if (resource == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    wl_resource_set_implementation(resource, &kShm, data, nullptr);
    // These two formats are the ones CreateBuffer accepts; both take 4 bytes a pixel, which its
    // stride check and the pixel loops elsewhere assume.
    wl_shm_send_format(resource, WL_SHM_FORMAT_ARGB8888);
    wl_shm_send_format(resource, WL_SHM_FORMAT_XRGB8888);
}

} // namespace

wl_global* CreateShmGlobal(World* world)
{
    return wl_global_create(world->Display(), &wl_shm_interface, 1, world, Bind);
}

} // namespace testcompositor
