#pragma once

#include "ScreenBox.h"
#include "demoscene/FrameArea.h"
#include "demoscene/ScreenRegion.h"

#include <vector>

// What one paint of the view does, worked out before any pixel is drawn:
// whether the frame is shown whole or in parts, whether the scene's clear
// and drawing are held to a scissor box, and which parts go to the window.
struct PaintPlan {
    // The software rasteriser clears a scissored box by drawing it, at
    // several times the cost per pixel of a clear of the whole buffer, which
    // it does with plain fills. Past this share of the window the whole
    // clear is cheaper.
    static constexpr long long kScissoredClearShare = 5;

    // Only present goes to the window; otherwise the whole frame does.
    bool partial = false;
    // The scissor limits the scene's clear as well as its drawing: outside
    // it the buffer keeps the background that the last frame left there.
    bool scissored = false;
    ScreenBox scissor;
    std::vector<ScreenBox> present;
};

// The plan for a paint that draws next into the window of area, where the
// window system asks for asked (null when it asks for the whole window).
// The window system's parts are kept as it asked, cut to the window: boxes
// grown to take them in would reach beyond what the paint may show.
PaintPlan PlanPaint(const CFrameArea& area, const ScreenRegion& next,
                    const std::vector<ScreenBox>* asked);
