#pragma once

#include "AnglePair.h"
#include "cgl/GLVector.h"
#include "demoscene/GLOrbMotion.h"

#include <cstdint>

class CGLList;

struct LooseOrbParams {
    LooseOrbParams()
        : homeSpeed(0), homeAngles{0, 0}, spinSpeed(0), spinAngles{0, 0}, step(0), travelled(0),
          pivot(0, 0, 0), direction(0, 0, 0), list(nullptr)
    {
    }
    LooseOrbParams(std::int32_t homeSpeed, const AnglePair& homeAngles, std::int32_t spinSpeed,
                   const AnglePair& spinAngles, double step, double travelled,
                   const CGLVector& pivot, const CGLVector& direction, CGLList* list)
        : homeSpeed(homeSpeed), homeAngles(homeAngles), spinSpeed(spinSpeed),
          spinAngles(spinAngles), step(step), travelled(travelled), pivot(pivot),
          direction(direction), list(list)
    {
    }

    CGLList* GetList() const { return list; }

    std::int32_t homeSpeed;
    AnglePair homeAngles;
    std::int32_t spinSpeed;
    AnglePair spinAngles;
    double step;
    double travelled;
    CGLVector pivot;
    CGLVector direction;
    // The list this motion moves; carried, never dereferenced here.
    CGLList* list;
};

// A quad that has come loose: frozen in the orbit frame it left, it flies
// along a straight line in eye coordinates while tumbling about its pivot.
// Reversed, it flies the same path home and then announces NotifyFinished on
// every step until its owner replaces it.
class CGLOrbMotionLoose : public CGLOrbMotion {
public:
    CGLOrbMotionLoose() = default;
    explicit CGLOrbMotionLoose(const LooseOrbParams& params) : looseParams(params) {}

    void Apply() override;
    void LoadNext() const override;
    void Reverse() override;

    LooseOrbParams& GetLooseParams() { return looseParams; }

    // One step of the spin and the flight; true when that step brings the
    // returning quad home.
    static bool Step(LooseOrbParams& params);
    static void Load(const LooseOrbParams& params);

private:
    LooseOrbParams looseParams;
};
