/*
 * Allocates an anonymous memory file, maps it for drawing and hands the same file to the
 * compositor as a pool holding one picture. The compositor's release event comes back through the
 * listener and clears the busy mark.
 */
#include "ShmBuffer.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

void Release(void* data, wl_buffer*)
{
    static_cast<CShmBuffer*>(data)->Released();
}

const wl_buffer_listener kListener = {Release};

} // namespace

std::unique_ptr<CShmBuffer> CShmBuffer::Create(wl_shm* shm, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // 1920 by 1080 takes 8294400 bytes; widened first so that the product is not computed in int.
    const std::size_t bytes = std::size_t(width) * 4 * std::size_t(height);
    const int fd = memfd_create("zenthar-frame", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Preset so that a failed ftruncate and a failed mmap leave by the same path.
    void* memory = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(bytes)) == 0)
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    // The pool may go at once: the buffer keeps the compositor's mapping.
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return std::unique_ptr<CShmBuffer>(new CShmBuffer(buffer, memory, bytes, width, height));
}

CShmBuffer::CShmBuffer(wl_buffer* buffer, void* memory, std::size_t bytes, int width, int height)
    : buffer(buffer), memory(memory), bytes(bytes), width(width), height(height)
{
    // The listener keeps this address, so the object must stay where it was made.
    wl_buffer_add_listener(buffer, &kListener, this);
}

CShmBuffer::~CShmBuffer()
{
    wl_buffer_destroy(buffer);
    munmap(memory, bytes);
}
