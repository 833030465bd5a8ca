#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct wl_buffer;
struct wl_shm;

// One XRGB8888 picture in memory shared with the compositor, as a wl_buffer.
// Busy from its attachment until the compositor releases it: only then may
// it be written again.
class CShmBuffer {
public:
    // Null when the memory or the buffer cannot be had.
    static std::unique_ptr<CShmBuffer> Create(wl_shm* shm, int width, int height);
    ~CShmBuffer();
    CShmBuffer(const CShmBuffer&) = delete;
    CShmBuffer& operator=(const CShmBuffer&) = delete;

    wl_buffer* Handle() const { return buffer; }
    unsigned char* Pixels() const { return static_cast<unsigned char*>(memory); }
    int Width() const { return width; }
    int Height() const { return height; }
    std::ptrdiff_t Stride() const { return std::ptrdiff_t(width) * 4; }

    bool Busy() const { return busy; }
    void Attached() { busy = true; }
    // The buffer's release event.
    void Released() { busy = false; }

private:
    CShmBuffer(wl_buffer* buffer, void* memory, std::size_t bytes, int width, int height);

    wl_buffer* buffer;
    void* memory;
    std::size_t bytes;
    int width;
    int height;
    bool busy = false;
};
