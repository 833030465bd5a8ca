#pragma once

#include "cgl/GLMotionControl.h"

#include <cstdint>

// The values the scene keeps process-wide (the first-frame flag, the
// animation countdown, the panel's rest counter, the motion registries), as
// a new process has them. A process that shows one scene per output keeps
// one of these per scene and puts it in force while that scene is made,
// drawn or destroyed: each scene then runs as the only scene of a process
// would, where sharing them would have the scenes step each other's
// countdown and take each other's quads back.
class CSceneStatics {
public:
    CSceneStatics() = default;
    CSceneStatics(const CSceneStatics&) = delete;
    CSceneStatics& operator=(const CSceneStatics&) = delete;

    // statics in force for the scope's lifetime; nothing changes for null.
    class Scope {
    public:
        explicit Scope(CSceneStatics* statics);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CSceneStatics* statics;
    };

private:
    // Trades these values for those in force.
    void Exchange();

    bool firstFrame = true;
    std::int32_t countdown = 0;
    std::uint32_t pauseCounter = 0;
    MotionControlRegistry live;
    MotionControlRegistry finished;
    // A scope within a scope of the same values would trade them straight
    // back.
    bool inForce = false;
};
