#pragma once

#include "OffscreenContext.h"
#include "demoscene/GLDemoScene.h"

#include <cstdint>
#include <vector>

// Drives the demo scene the way the window does: the scene is built with the
// context current, then the projection is set as on the first size event, then
// one Render per frame. So frame n here is the n-th frame the window shows.
class FrameRenderer {
public:
    // The context must be current.
    explicit FrameRenderer(OffscreenContext& context);

    // Renders the next frame; before frame messageFrom (0: never) the message
    // panel is switched on.
    void RenderNext(int messageFrom = 0);
    // Frames rendered so far.
    int FrameNumber() const { return frameNumber; }

    // The last rendered frame, RGBA, bottom row first.
    std::vector<std::uint8_t> Pixels() const { return context.ReadPixels(); }
    int Width() const { return context.Width(); }
    int Height() const { return context.Height(); }

private:
    OffscreenContext& context;
    CGLDemoScene scene;
    int frameNumber = 0;
};
