/*
 * Counts references to motion controls and files each referenced control in a process-wide
 * registry under its class name. The first AddRef files it as live, NotifyFinished also enters it
 * as finished, and the last Release takes it out of both before deleting it.
 */
#include "cgl/GLMotionControl.h"

#include "tracing/FatalAssert.h"

#include <algorithm>
#include <typeinfo>

namespace {

using Registry = MotionControlRegistry;

// Never destroyed: a control released while the process exits (by a static
// destructor, after exit() from a fatal assertion) must still find them.
Registry& LiveRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

Registry& FinishedRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

MotionControlArray* Find(Registry& registry, const std::string& className)
{
    const auto found = registry.find(className);
    return found == registry.end() ? nullptr : &found->second;
}

MotionControlArray::iterator FindControl(MotionControlArray& array, CGLMotionControl* control)
{
    return std::find(array.begin(), array.end(), control);
}

} // namespace

void CGLMotionControl::AddRef()
{
    // typeid names the most-derived class only once construction is complete, so a call from a
    // base constructor would file the control under a key that Release does not look up.
    if (refCount == 0)
        LiveRegistry()[typeid(*this).name()].push_back(this);
    ++refCount;
}

void CGLMotionControl::Release()
{
    ZEN_ASSERT(refCount > 0, "one Release for each AddRef, never more");
    --refCount;
    if (refCount > 0)
        return;

    const std::string key = typeid(*this).name();
    MotionControlArray* live = Find(LiveRegistry(), key);
    ZEN_ASSERT(live != nullptr);
    const auto inLive = FindControl(*live, this);
    ZEN_ASSERT(inLive != live->end());
    live->erase(inLive);

    if (MotionControlArray* finished = Find(FinishedRegistry(), key)) {
        const auto inFinished = FindControl(*finished, this);
        if (inFinished != finished->end())
            finished->erase(inFinished);
        ZEN_ASSERT(FindControl(*finished, this) == finished->end());
    }
    delete this;
}

void CGLMotionControl::NotifyFinished()
{
    // Each call adds an entry. Release erases one and asserts that no second remains, so a control
    // may be entered only once.
    FinishedRegistry()[typeid(*this).name()].push_back(this);
}

// A class once entered keeps its array after its last control leaves, so empty and null are
// different answers.
MotionControlArray* FindLive(const std::string& className)
{
    return Find(LiveRegistry(), className);
}

MotionControlArray* FindFinished(const std::string& className)
{
    return Find(FinishedRegistry(), className);
}

void ExchangeMotionRegistries(MotionControlRegistry& live, MotionControlRegistry& finished)
{
    LiveRegistry().swap(live);
    FinishedRegistry().swap(finished);
}
