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
                                   if (old && slot.buffer.get() == shown)
                                       shown = nullptr;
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
    slots.push_back(Slot{std::move(buffer), {}, true});
    return &slots.back();
}

void CWaylandPresenter::Copy(const CFramebuffer& back, CShmBuffer& buffer, const RECT& rect)
{
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min({rect.right, buffer.Width(), back.Width()});
    const int bottom = std::min({rect.bottom, buffer.Height(), back.Height()});
    if (right <= left || bottom <= top)
        return;
    // Read's 0xAARRGGBB words are XRGB8888 as it is: the alpha byte is
    // ignored there.
    back.Read(buffer.Pixels() + top * buffer.Stride() + std::ptrdiff_t(left) * 4, buffer.Stride(),
              left, top, right - left, bottom - top);
}

void CWaylandPresenter::CopyShown(const CShmBuffer& from, CShmBuffer& buffer, const RECT& rect)
{
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min({rect.right, buffer.Width(), from.Width()});
    const int bottom = std::min({rect.bottom, buffer.Height(), from.Height()});
    for (int y = top; y < bottom; ++y)
        std::memcpy(buffer.Pixels() + y * buffer.Stride() + std::ptrdiff_t(left) * 4,
                    from.Pixels() + y * from.Stride() + std::ptrdiff_t(left) * 4,
                    std::size_t(right - left) * 4);
}

bool CWaylandPresenter::Present(const CFramebuffer& back, int width, int height,
                                const std::vector<RECT>* parts)
{
    Slot* slot = FreeSlot(width, height);
    if (slot == nullptr) {
        missed = true;
        return false;
    }
    // Parts need a picture of the surface to put them on.
    if (missed || shown == nullptr || shown->Width() != width || shown->Height() != height)
        parts = nullptr;
    missed = false;
    const RECT whole{0, 0, width, height};
    if (parts == nullptr) {
        Copy(back, *slot->buffer, whole);
    } else {
        if (slot->buffer.get() != shown) {
            if (slot->wholeStale)
                CopyShown(*shown, *slot->buffer, whole);
            else
                for (const RECT& rect : DisjointRects(slot->stale))
                    CopyShown(*shown, *slot->buffer, rect);
        }
        for (const RECT& rect : DisjointRects(*parts))
            Copy(back, *slot->buffer, rect);
    }
    slot->stale.clear();
    slot->wholeStale = false;
    for (Slot& other : slots) {
        if (&other == slot || other.wholeStale)
            continue;
        if (parts == nullptr || other.stale.size() + parts->size() > kMostStaleParts) {
            other.wholeStale = true;
            other.stale.clear();
        } else {
            other.stale.insert(other.stale.end(), parts->begin(), parts->end());
        }
    }

    wl_surface_attach(surface, slot->buffer->Handle(), 0, 0);
    slot->buffer->Attached();
    shown = slot->buffer.get();
    if (parts == nullptr) {
        wl_surface_damage_buffer(surface, 0, 0, width, height);
    } else {
        for (const RECT& rect : *parts)
            wl_surface_damage_buffer(surface, rect.left, rect.top, rect.right - rect.left,
                                     rect.bottom - rect.top);
    }
    return true;
}
