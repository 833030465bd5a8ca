#pragma once

#include "demoscene/ScreenBox.h"

class CGLDemoScene;

// The pixels the scene's next Render will draw into, as a box in the current
// viewport: the message panel when shown and every list, each placed by the
// transform its motion control's next step will load, run through GL
// feedback so that the box is clipped and projected as the frame will be.
// Steps nothing and leaves the GL state as it found it. Needs the scene's
// context current with the projection and viewport the frame will have.
ScreenBox NextFrameBox(const CGLDemoScene& scene);
