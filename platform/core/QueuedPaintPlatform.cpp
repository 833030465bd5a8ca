/*
 * Runs folded paint requests from the host's loop; inPaint is set just around WindowPaint, which
 * is when Swap accepts a frame.
 */
#include "QueuedPaintPlatform.h"

bool CQueuedPaintPlatform::PaintIfAsked()
{
    if (!paints.Pending())
        return false;
    paints.BeginPaint();
    inPaint = true;
    WindowPaint();
    inPaint = false;
    return true;
}

void CQueuedPaintPlatform::RequestPaint(const RECT* part)
{
    if (part == nullptr)
        paints.AskWhole();
    else
        paints.AskPart(*part);
}

bool CQueuedPaintPlatform::PaintParts(std::vector<RECT>* parts) const
{
    return paints.PaintParts(parts);
}
