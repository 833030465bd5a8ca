// What the timeline test records of a demo scene after each frame: the state,
// the master's orbit, and each list's motion control by exact class with a copy
// of its parameters.

#include "SceneSnapshot.h"

#include <typeinfo>

SceneSnapshot TakeSnapshot(const CGLDemoScene& scene)
{
    SceneSnapshot snapshot;
    snapshot.state = scene.GetState();
    snapshot.master = scene.GetMasterMotion()->GetParams();
    for (const CGLList& list : scene.GetLists()) {
        ListSnapshot entry;
        CGLMotionControl* control = list.GetMotionControl();
        entry.control = control;
        if (control != nullptr) {
            entry.refCount = control->RefCount();
            if (typeid(*control) == typeid(CGLOrbMotion)) {
                entry.kind = ListSnapshot::Orbit;
                entry.orbit = static_cast<CGLOrbMotion*>(control)->GetParams();
            } else if (typeid(*control) == typeid(CGLOrbMotionLoose)) {
                entry.kind = ListSnapshot::Loose;
                entry.loose = static_cast<CGLOrbMotionLoose*>(control)->GetLooseParams();
            } else {
                entry.kind = ListSnapshot::Other;
            }
        }
        snapshot.lists.push_back(entry);
    }
    return snapshot;
}
