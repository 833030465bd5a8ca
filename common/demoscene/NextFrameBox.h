#pragma once

#include "demoscene/ScreenBox.h"

#include <cstdint>
#include <map>
#include <vector>

class CGLDemoScene;
class CGLList;

// The pixels the scene's next Render will draw into, as a box in the current
// viewport: the message panel when shown and every list, each placed by the
// transform its motion control's next step will load. A list's corners are
// taken once, by GL feedback of the list on its own; each query projects
// them through the next transforms and the projection. Steps nothing and
// leaves the GL state as it found it. Needs the scene's context current with
// the projection and viewport the frame will have.
class CNextFrameBox {
public:
    ScreenBox Find(const CGLDemoScene& scene);

private:
    // A list's primitives in the coordinates it is called in: the number of
    // corners of each, and all corners x y z after each other. Unknown when
    // the list could not be taken apart.
    struct Corners {
        bool known = false;
        std::vector<int> sizes;
        std::vector<float> xyz;
    };
    const Corners& CornersOf(const CGLList& list);

    std::map<std::uint32_t, Corners> corners;
    std::vector<float> feedback;
    std::vector<float> clipped;
};
