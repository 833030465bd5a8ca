/*
 * Gathers paint requests in one set and moves them at BeginPaint to a second one, which PaintParts
 * reports until the next BeginPaint.
 */
#include "PaintRequests.h"

#include <algorithm>

void CPaintRequests::AskWhole()
{
    pending = true;
    wholePending = true;
}

void CPaintRequests::AskPart(const RECT& part)
{
    // With 64 parts held, the next request leaves a single box round all 65.
    if (pendingParts.size() >= kMaxParts) {
        RECT bounds = part;
        for (const RECT& other : pendingParts) {
            bounds =
                RECT{std::min(bounds.left, other.left), std::min(bounds.top, other.top),
                     std::max(bounds.right, other.right), std::max(bounds.bottom, other.bottom)};
        }
        pendingParts.assign(1, bounds);
    } else {
        pendingParts.push_back(part);
    }
    pending = true;
}

void CPaintRequests::Clear()
{
    pending = false;
    wholePending = false;
    pendingParts.clear();
}

void CPaintRequests::BeginPaint()
{
    // A paint begun with nothing asked for also covers the whole window.
    paintWhole = wholePending || pendingParts.empty();
    // The swap brings the previous paint's parts into pendingParts, where Clear drops them.
    paintParts.swap(pendingParts);
    Clear();
}

bool CPaintRequests::PaintParts(std::vector<RECT>* parts) const
{
    if (paintWhole)
        return false;
    *parts = paintParts;
    return true;
}
