/*
 * Flies a detached quad out and back by stepping its spin and its distance, then composing both
 * with the frozen home angles. LoadNext steps a copy and never notifies.
 */
#include "demoscene/GLOrbMotionLoose.h"

#include "cgl/GL.h"

void CGLOrbMotionLoose::Apply()
{
    if (Step(looseParams))
        NotifyFinished();
    Load(looseParams);
}

void CGLOrbMotionLoose::LoadNext() const
{
    LooseOrbParams next = looseParams;
    Step(next);
    Load(next);
}

bool CGLOrbMotionLoose::Step(LooseOrbParams& p)
{
    p.spinAngles.x = (p.spinAngles.x + p.spinSpeed) % 360;
    p.spinAngles.y = (p.spinAngles.y + p.spinSpeed) % 360;
    p.travelled += p.step;
    // Home counts as within one step of zero, which absorbs rounding: with a step of -0.07, a
    // distance of 0.05 ends the flight.
    return p.step < 0 && -p.step >= p.travelled;
}

void CGLOrbMotionLoose::Load(const LooseOrbParams& p)
{
    const CGLVector vec = p.direction * p.travelled;
    glLoadIdentity();
    glTranslated(vec.x, vec.y, vec.z);
    glTranslated(0, 0, -7);
    glRotated(p.homeAngles.y, 0, 1, 0);
    glTranslated(0, 0, -5);
    glRotated(p.homeAngles.x, 1, 0, 0);
    glRotated(p.homeAngles.y, 0, 1, 0);
    // Moving the pivot to the origin and back makes the spin turn about it.
    glTranslated(p.pivot.x, p.pivot.y, p.pivot.z);
    glRotated(p.spinAngles.x, 1, 0, 0);
    glRotated(p.spinAngles.y, 0, 1, 0);
    const CGLVector back = p.pivot * -1.0;
    glTranslated(back.x, back.y, back.z);
}

void CGLOrbMotionLoose::Reverse()
{
    looseParams.step *= -1.0;
    looseParams.spinSpeed = -looseParams.spinSpeed;
}
