#pragma once

#include "AnglePair.h"
#include "cgl/GLMotionControl.h"

#include <cstdint>

struct OrbParams {
    OrbParams() : speed(0), angles{0, 0} {}
    OrbParams(std::int32_t speed, const AnglePair& angles) : speed(speed), angles(angles) {}

    std::int32_t GetSpeed() const { return speed; }
    AnglePair& GetAngles() { return angles; }
    const AnglePair& GetAngles() const { return angles; }

    std::int32_t speed;
    AnglePair angles;
};

// Carries a list round an orbit of radius 5 about a centre 7 units in front of
// the eye, turning it as it goes; both angles advance by the speed each step.
class CGLOrbMotion : public CGLMotionControl {
public:
    CGLOrbMotion() = default;
    explicit CGLOrbMotion(const OrbParams& params) : params(params) {}

    void Apply() override;
    void LoadNext() const override;
    virtual void Reverse();
    // The current rotation without either translation, read back from GL;
    // leaves that rotation in the current matrix.
    virtual void GetMatrix(double* matrix);

    OrbParams& GetParams() { return params; }

    // One step of the angles, and the transformation they place a list with.
    static void Step(OrbParams& params);
    static void Load(const OrbParams& params);

private:
    OrbParams params;
};
