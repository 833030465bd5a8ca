#pragma once

#include "demoscene/ScreenBox.h"

#include <vector>

class CGLDemoScene;

// The pixels the scene's next Render will draw into, as a box in the current
// viewport: the message panel when shown and every list, each list's quad
// corners placed by the transform its motion control's next step will load,
// cut at the near plane and projected. Steps nothing and leaves the GL state
// as it found it. Needs the scene's context current with the projection and
// viewport the frame will have.
class CNextFrameBox {
public:
    ScreenBox Find(const CGLDemoScene& scene);

private:
    // One quad's corners in clip coordinates, cut at the near plane: x, y, w.
    std::vector<float> clipped;
};
