/*
 * Gathers paint requests in one set and swaps it out when a paint begins, so later requests start
 * a new one.
 */
#include "PaintRequests.h"

void CPaintRequests::AskWhole()
{
    pending = true;
    wholePending = true;
}

void CPaintRequests::AskPart(const ScreenBox& part)
{
    // The 65th part merges with the 64 waiting, leaving one box.
    if (pendingParts.size() >= kMaxParts) {
        ScreenBox bounds = part;
        for (const ScreenBox& other : pendingParts)
            bounds = bounds.United(other);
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
    // With nothing asked for, the paint is whole.
    paintWhole = wholePending || pendingParts.empty();
    paintParts.swap(pendingParts);
    Clear();
}

bool CPaintRequests::PaintParts(std::vector<ScreenBox>* parts) const
{
    if (paintWhole)
        return false;
    *parts = paintParts;
    return true;
}
