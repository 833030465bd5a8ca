#pragma once

#include "ScreenBox.h"

#include <memory>
#include <vector>

class CFramebuffer;
class CShmBuffer;
struct wl_shm;
struct wl_surface;

// Puts the back buffer's picture on a surface through shared-memory buffers:
// two, the one the compositor has released written while it shows the
// other. A buffer written again must catch up with the parts presented
// through the other since, not only this frame's: those are copied from the
// buffer presented last, which holds what the surface shows (outside the
// parts the back buffer may hold what was never presented), and only this
// frame's parts from the back buffer and damaged.
class CWaylandPresenter {
public:
    CWaylandPresenter(wl_shm* shm, wl_surface* surface);
    ~CWaylandPresenter();
    CWaylandPresenter(const CWaylandPresenter&) = delete;
    CWaylandPresenter& operator=(const CWaylandPresenter&) = delete;

    // Attaches a buffer of width x height device pixels holding the back
    // buffer's picture and damages parts of it (all when parts is null).
    // shown is what of the buffer the back buffer has pixels for; it holds
    // every part. The caller commits. False when no buffer could be had.
    bool Present(const CFramebuffer& back, int width, int height, const ScreenBox& shown,
                 const std::vector<ScreenBox>* parts);

    static constexpr int kBuffers = 2;

private:
    struct Slot {
        std::unique_ptr<CShmBuffer> buffer;
        // Presented elsewhere since this buffer was last written, all within
        // it: parts of a buffer of another size make it stale whole.
        std::vector<ScreenBox> stale;
        bool wholeStale = true;
    };

    Slot* FreeSlot(int width, int height);
    static void Copy(const CFramebuffer& back, CShmBuffer& buffer, const ScreenBox& box);
    static void CopyShown(const CShmBuffer& from, CShmBuffer& buffer, const ScreenBox& box);

    wl_shm* shm;
    wl_surface* surface;
    std::vector<Slot> slots;
    // The buffer presented last, while it is one of the slots'.
    const CShmBuffer* last = nullptr;
    // A frame was dropped: the next one goes whole.
    bool missed = false;
};
