#pragma once

#include "PaintRequests.h"
#include "PlatformCore.h"

#include <vector>

// CPlatformCore for a window system that keeps no paints of its own (plain
// Xlib, memory): what is asked for waits here, folded, until the host's
// loop runs it with PaintIfAsked.
class CQueuedPaintPlatform : public CPlatformCore {
public:
    // One paint if any was asked for since the last; whether one ran.
    bool PaintIfAsked();

protected:
    void RequestPaint(const ScreenBox* part) override;
    bool Painting() const override { return inPaint; }
    bool PaintParts(std::vector<ScreenBox>* parts) const override;
    // Drops what was asked for: the window is gone.
    void ForgetPaints() { paints.Clear(); }

private:
    CPaintRequests paints;
    bool inPaint = false;
};
