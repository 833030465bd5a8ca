#include "cgl/GLScene.h"

#include "cgl/GL.h"

#include <utility>

namespace {
// Process-wide, not per scene: only the first scene rendered sets the GL state.
bool firstFrame = true;
} // namespace

void CGLScene::Render()
{
    if (firstFrame) {
        firstFrame = false;
        InitGLState();
    }
    BeginFrame();
    for (std::size_t i = 0; i < lists.size(); ++i)
        lists[i].Draw();
    Animate();
    glFlush();
}

void CGLScene::ExchangeFirstFrame(bool& other)
{
    std::swap(firstFrame, other);
}
