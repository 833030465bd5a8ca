#pragma once

#include "demoscene/GLDemoScene.h"
#include "demoscene/GLOrbMotion.h"
#include "demoscene/GLOrbMotionLoose.h"

#include <cstdint>
#include <vector>

// What one list's motion control is and holds at the end of a frame. The
// kind is the exact dynamic type; the parameters are copies, so a control
// freed and another allocated at the same address still show as a change.
struct ListSnapshot {
    enum Kind { None, Orbit, Loose, Other };
    Kind kind = None;
    const CGLMotionControl* control = nullptr;
    int refCount = 0;
    OrbParams orbit;
    LooseOrbParams loose;
};

struct SceneSnapshot {
    std::int32_t state = 0;
    OrbParams master;
    std::vector<ListSnapshot> lists;
};

SceneSnapshot TakeSnapshot(const CGLDemoScene& scene);
