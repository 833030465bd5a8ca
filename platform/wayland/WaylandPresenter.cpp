/*
 * Puts finished frames into shared memory buffers and attaches them to the surface, leaving the
 * commit to the caller. Present takes a buffer the compositor is not holding, brings it up to the
 * last attached picture, then copies the changed parts over it from the framebuffer. Each slot
 * remembers which areas it has missed since it was last filled, as a list or as wholly stale. When
 * no buffer is free, the frame is dropped and the next one is copied whole.
 */
#include "WaylandPresenter.h"

#include "DisjointRects.h"
#include "Framebuffer.h"
#include "ShmBuffer.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace {

// More parts than this are copied as one whole picture.
constexpr std::size_t kMostStaleParts = 64;

} // namespace

CWaylandPresenter::CWaylandPresenter(wl_shm* shm, wl_surface* surface) : shm(shm), surface(surface)
{
}

CWaylandPresenter::~CWaylandPresenter() = default;

CWaylandPresenter::Slot* CWaylandPresenter::FreeSlot(int width, int height)
{
    // A busy buffer of an old size stays until released: the compositor may
    // still read it.
    slots.erase(std::remove_if(slots.begin(), slots.end(),
                               [&](const Slot& slot) {
                                   const bool old =
                                       !slot.buffer->Busy() && (slot.buffer->Width() != width ||
                                                                slot.buffer->Height() != height);
                                   // last points into the buffer about to be freed. Without it,
                                   // Present falls back to a whole copy.
                                   if (old && slot.buffer.get() == last)
                                       last = nullptr;
                                   return old;
                               }),
                slots.end());
    for (Slot& slot : slots) {
        if (!slot.buffer->Busy())
            return &slot;
    }
    // One more than two only while the compositor holds both: a late
    // release must not cost a frame.
    if (slots.size() > kBuffers)
        return nullptr;
    std::unique_ptr<CShmBuffer> buffer = CShmBuffer::Create(shm, width, height);
    if (!buffer)
        return nullptr;
    // A new buffer holds no picture yet, so it starts wholly stale. Growing the vector moves the
    // slots but not the buffers they own, so last stays valid.
    slots.push_back(Slot{std::move(buffer), {}, true});
    return &slots.back();
}

void CWaylandPresenter::Copy(const CFramebuffer& back, CShmBuffer& buffer, const ScreenBox& box)
{
    // Read's 0xAARRGGBB words are XRGB8888 as it is: the alpha byte is
    // ignored there.
    back.Read(buffer.Pixels() + box.top * buffer.Stride() + std::ptrdiff_t(box.left) * 4,
              buffer.Stride(), box);
}

void CWaylandPresenter::CopyShown(const CShmBuffer& from, CShmBuffer& buffer, const ScreenBox& box)
{
    // Row by row, as each buffer has its own stride. At 4 bytes a pixel, a box with left 10 and
    // width 20 copies 80 bytes from byte 40 of each row.
    for (int y = box.top; y < box.bottom; ++y)
        std::memcpy(buffer.Pixels() + y * buffer.Stride() + std::ptrdiff_t(box.left) * 4,
                    from.Pixels() + y * from.Stride() + std::ptrdiff_t(box.left) * 4,
                    std::size_t(box.Width()) * 4);
}

bool CWaylandPresenter::Present(const CFramebuffer& back, int width, int height,
                                const ScreenBox& shown, const std::vector<ScreenBox>* parts)
{
    Slot* slot = FreeSlot(width, height);
    if (slot == nullptr) {
        // The parts of this frame reach no buffer, so the parts of the next one alone would leave
        // a gap.
        missed = true;
        return false;
    }
    // Parts need a picture of the surface to put them on.
    if (missed || last == nullptr || last->Width() != width || last->Height() != height)
        parts = nullptr;
    missed = false;
    if (parts == nullptr) {
        Copy(back, *slot->buffer, shown);
    } else {
        // Catching up comes before the new parts, or the old picture would overwrite them. The
        // buffer attached last is already up to date.
        if (slot->buffer.get() != last) {
            if (slot->wholeStale)
                CopyShown(*last, *slot->buffer, ScreenBox{0, 0, width, height});
            else
                for (const ScreenBox& box : DisjointRects(slot->stale))
                    CopyShown(*last, *slot->buffer, box);
        }
        for (const ScreenBox& part : DisjointRects(*parts))
            Copy(back, *slot->buffer, part);
    }
    slot->stale.clear();
    slot->wholeStale = false;
    for (Slot& other : slots) {
        if (&other == slot || other.wholeStale)
            continue;
        const bool sameSize = other.buffer->Width() == width && other.buffer->Height() == height;
        // With 60 areas listed, 4 more still fit the limit of 64, while 5 more make the slot
        // wholly stale and its list needless.
        if (parts == nullptr || !sameSize || other.stale.size() + parts->size() > kMostStaleParts) {
            other.wholeStale = true;
            other.stale.clear();
        } else {
            other.stale.insert(other.stale.end(), parts->begin(), parts->end());
        }
    }

    wl_surface_attach(surface, slot->buffer->Handle(), 0, 0);
    slot->buffer->Attached();
    last = slot->buffer.get();
    if (parts == nullptr) {
        // Damage is given in buffer pixels, the same units as the parts, so no scale enters here.
        wl_surface_damage_buffer(surface, 0, 0, width, height);
    } else {
        for (const ScreenBox& part : *parts)
            wl_surface_damage_buffer(surface, part.left, part.top, part.Width(), part.Height());
    }
    return true;
}
