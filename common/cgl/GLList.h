#pragma once

#include "cgl/GLMotionControl.h"
#include "cgl/GLVector.h"

#include <cstdint>
#include <vector>

// One OpenGL display list and the motion control that places it. Copies name
// the same GL list and each hold their own reference on the control. GL list
// names come from a process-wide counter starting at 1; no GL call allocates
// or frees them, and destroying a CGLList never touches OpenGL.
class CGLList {
public:
    enum State : std::int32_t { Empty = 0, Compiling = 1, Compiled = 2 };

    explicit CGLList(CGLMotionControl* control = nullptr);
    CGLList(const CGLList& other);
    CGLList& operator=(const CGLList& other);
    ~CGLList();

    void BeginList();
    void EndList();
    void AddQuad(const CGLVector& p0, const CGLVector& p1, const CGLVector& p2,
                 const CGLVector& p3);
    void CallList();
    void Draw();

    // The corners of the quads the list draws, four after four, in the
    // coordinates it is called in: AddQuad records its own, a quad drawn by
    // other means is recorded with AddCorners. Nothing is drawn here.
    void AddCorners(const CGLVector& p0, const CGLVector& p1, const CGLVector& p2,
                    const CGLVector& p3);
    const std::vector<CGLVector>& GetCorners() const { return corners; }

    void SetMotionControl(CGLMotionControl* control);
    CGLMotionControl* GetMotionControl() const { return motionControl; }
    const CGLVector& GetNormal() const { return normal; }
    void SetNormal(const CGLVector& v) { normal = v; }

    State GetState() const { return listState; }
    std::uint32_t GetListName() const { return listName; }

private:
    State listState = Empty;
    std::uint32_t listName = 0;
    CGLMotionControl* motionControl;
    CGLVector normal{0, 0, 0};
    std::vector<CGLVector> corners;
};

// The GL commands of one quad with one normal, as AddQuad records them.
void EmitQuad(const CGLVector& normal, const CGLVector& p0, const CGLVector& p1,
              const CGLVector& p2, const CGLVector& p3);
