/*
 * Queues paint requests until the host's loop takes them as one paint.
 */
#include "QueuedPaintPlatform.h"

bool CQueuedPaintPlatform::PaintIfAsked()
{
    if (!paints.Pending())
        return false;
    paints.BeginPaint();
    // Painting() is true only until WindowPaint returns, the span for presenting.
    inPaint = true;
    WindowPaint();
    inPaint = false;
    return true;
}

void CQueuedPaintPlatform::RequestPaint(const ScreenBox* part)
{
    if (part == nullptr)
        paints.AskWhole();
    else
        paints.AskPart(*part);
}

bool CQueuedPaintPlatform::PaintParts(std::vector<ScreenBox>* parts) const
{
    return paints.PaintParts(parts);
}
