#pragma once

#include <map>
#include <string>
#include <vector>

// Sets the modelview transformation of one display list, one step per Apply.
// Controls are shared by reference count: every list that points to a control
// holds one reference, and the control deletes itself on the last Release.
// While referenced it is filed, under its most-derived class name, in the
// live registry.
class CGLMotionControl {
public:
    CGLMotionControl() = default;
    virtual ~CGLMotionControl() = default;
    CGLMotionControl(const CGLMotionControl&) = delete;
    CGLMotionControl& operator=(const CGLMotionControl&) = delete;

    virtual void Apply() {}
    // Loads the transformation the next Apply would load and changes nothing
    // else: no step, no registry move.
    virtual void LoadNext() const {}

    void AddRef();
    void Release();
    void NotifyFinished();

    int RefCount() const { return refCount; }

private:
    int refCount = 0;
};

using MotionControlArray = std::vector<CGLMotionControl*>;
// The controls of each class, by typeid name.
using MotionControlRegistry = std::map<std::string, MotionControlArray>;

// The registries' own arrays, or null for a class never entered. Look a class
// up with typeid(SomeControl).name().
MotionControlArray* FindLive(const std::string& className);
MotionControlArray* FindFinished(const std::string& className);
// Trades the live and finished registries for live and finished.
void ExchangeMotionRegistries(MotionControlRegistry& live, MotionControlRegistry& finished);
