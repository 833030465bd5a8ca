/*
 * Runs the cycle in which the sphere loses and regains its quads, one step per Animate call. Each
 * call advances the master motion and derives the direction in which the sphere's top is moving;
 * the state and the countdown then decide whether a quad leaves that way, all turn round, or one
 * is put back. Quads leave and return by having their list's motion control replaced.
 */
#include "cgl/GL.h"
#include "cgl/GLMotionControl.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/GLOrbMotionLoose.h"
#include "demoscene/StartAngles.h"
#include "tracing/FatalAssert.h"

#include <cmath>
#include <typeinfo>
#include <utility>

namespace {
// Process-wide, not per scene: every scene's Animate counts down this one.
std::int32_t countdown = 0;
} // namespace

void CGLDemoScene::Animate()
{
    masterMotion->Apply();
    double modMatrix[16];
    masterMotion->GetMatrix(modMatrix);
    const CGLVector vChanged = TransformDirection(modMatrix, CGLVector(0, 1, 0));
    CGLVector vMovement = vChanged - vPrevious;
    vMovement.Normalize();
    vPrevious = vChanged;

    switch (state) {
    case Start:
        state = Wait;
        countdown = 1;
        break;
    case Wait:
        if (--countdown == 0) {
            state = Detaching;
            countdown = 50;
        }
        break;
    case Detaching:
        if (--countdown == 0) {
            // With n attached quads, the first leaves on the 50th call in this state and the
            // others 10 calls apart; call 50 + 10n finds none left, and the 10 set here gives way
            // to 40.
            countdown = 10;
            if (!Detach(vMovement)) {
                countdown = 40;
                state = Outbound;
            }
        }
        break;
    case Outbound:
        if (--countdown == 0) {
            masterMotion->Reverse();
            const CGLOrbMotionLoose probe;
            for (CGLList& list : lists) {
                CGLMotionControl* control = list.GetMotionControl();
                ZEN_ASSERT(control != nullptr && typeid(*control) == typeid(probe));
                static_cast<CGLOrbMotionLoose*>(control)->Reverse();
            }
            state = Returning;
        }
        break;
    case Returning:
        if (!Reattach()) {
            state = Wait;
            countdown = 1;
        }
        break;
    default:
        ZEN_ASSERT(false);
    }
}

int CGLDemoScene::Pick(const CGLVector& direction)
{
    const CGLOrbMotion orbMotion;
    int best = -1;
    double bestDistance = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        CGLMotionControl* control = lists[i].GetMotionControl();
        // The exact type matters: a loose motion derives from CGLOrbMotion, so a dynamic_cast
        // would let a quad already in flight be picked again.
        if (control == nullptr || typeid(*control) != typeid(orbMotion))
            continue;
        const CGLVector& startNormal = lists[i].GetNormal();
        double rotMatrix[16];
        static_cast<CGLOrbMotion*>(control)->GetMatrix(rotMatrix);
        CGLVector currentNormal = TransformDirection(rotMatrix, startNormal);
        currentNormal.Normalize();
        const double d = std::fabs((direction - currentNormal).Length());
        // Between unit vectors the distance runs from 0 (same) to 2 (opposite), so the nearest has
        // the smallest angle. Ties keep the lower index; a NaN direction, from a top that has not
        // moved, keeps the first attached quad.
        if (best == -1 || bestDistance > d) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

bool CGLDemoScene::Detach(const CGLVector& direction)
{
    const int i = Pick(direction);
    if (i == -1)
        return false;
    CGLList& list = lists[static_cast<std::size_t>(i)];
    auto* orbit = dynamic_cast<CGLOrbMotion*>(list.GetMotionControl());
    ZEN_ASSERT(orbit != nullptr);
    // Copied, because replacing the list's control below may delete orbit.
    const OrbParams superMd = orbit->GetParams();
    const LooseOrbParams looseParams(superMd.GetSpeed(), superMd.GetAngles(), 5, SPIN_START_ANGLES,
                                     0.07, 0.0, pivots[static_cast<std::size_t>(i)], direction,
                                     &list);
    list.SetMotionControl(new CGLOrbMotionLoose(looseParams));
    return true;
}

bool CGLDemoScene::Reattach()
{
    // Only lends its class name. It is never given an AddRef, so it is not in the live registry
    // and cannot hide that the last loose quad is gone.
    const CGLOrbMotionLoose cglOrbMotionLooseDummy;
    const std::string looseClass = typeid(cglOrbMotionLooseDummy).name();
    MotionControlArray* finished = FindFinished(looseClass);
    if (finished == nullptr || finished->empty())
        return true;

    const std::size_t n = finished->size();
    auto* last = dynamic_cast<CGLOrbMotionLoose*>(finished->back());
    ZEN_ASSERT(last != nullptr);
    const LooseOrbParams mdOld = last->GetLooseParams();
    mdOld.GetList()->SetMotionControl(new CGLOrbMotion(masterMotion->GetParams()));
    // If the replacement dropped the last reference, Release has already erased the entry and this
    // changes nothing; otherwise the entry goes here.
    finished->resize(n - 1);

    const MotionControlArray* live = FindLive(looseClass);
    return !(live != nullptr && live->empty());
}

CGLVector& TransformDirection(const double* matrix, const CGLVector& v)
{
    static CGLVector result(0, 0, 0);
    static const double identityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GLint dimension[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dimension);
    const GLint viewport[4] = {0, 0, dimension[0] - 1, dimension[1] - 1};
    double x = 0;
    double y = 0;
    double z = 0;
    // The second call undoes the viewport mapping of the first, leaving matrix times v: with
    // viewport height H, y = 1 becomes H, then 2H / H - 1 = 1. A translation in matrix would be
    // added too, so it must hold rotations only.
    gluProject(v.x, v.y, v.z, matrix, identityMatrix, viewport, &x, &y, &z);
    gluUnProject(x, y, z, identityMatrix, identityMatrix, viewport, &result.x, &result.y,
                 &result.z);
    return result.Normalize();
}

void CGLDemoScene::ExchangeCountdown(std::int32_t& other)
{
    std::swap(countdown, other);
}
