#pragma once

#include "cgl/GLList.h"
#include "cgl/GLVector.h"

#include <vector>

// What the view draws: display lists plus one point per list, and the fixed
// order of one frame. After Create the arrays never change size, so element
// addresses stay valid for the scene's whole life.
class CGLScene {
public:
    CGLScene() = default;
    virtual ~CGLScene() = default;
    CGLScene(const CGLScene&) = delete;
    CGLScene& operator=(const CGLScene&) = delete;

    virtual void Create() = 0;
    // One-time state (first frame of the process only), BeginFrame, every
    // list in index order, Animate, glFlush.
    virtual void Render();
    virtual void BeginFrame() {}
    virtual void Animate() {}
    virtual void InitGLState() {}

    // Trades the process's first-frame flag for other.
    static void ExchangeFirstFrame(bool& other);

    const std::vector<CGLList>& GetLists() const { return lists; }
    const std::vector<CGLVector>& GetPivots() const { return pivots; }

protected:
    std::vector<CGLList> lists;
    std::vector<CGLVector> pivots;
};
