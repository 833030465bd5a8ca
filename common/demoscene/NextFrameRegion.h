#pragma once

#include "demoscene/ScreenRegion.h"

#include <vector>

class CGLDemoScene;

// The pixels the scene's next Render will draw into, as a region of the
// current viewport: the message panel when shown and every list, each quad's
// corners placed by the transform its list's motion control's next step will
// load, cut at the near plane and projected, one box per quad. Steps nothing and leaves the GL
// state as it found it. Needs the scene's context current with the projection and viewport the
// frame will have.
class CNextFrameRegion {
public:
    ScreenRegion Find(const CGLDemoScene& scene);

private:
    // One quad's corners in clip coordinates, cut at the near plane: x, y, w.
    std::vector<float> clipped;
};
