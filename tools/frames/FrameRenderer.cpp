#include "FrameRenderer.h"

#include "cgl/GL.h"

FrameRenderer::FrameRenderer(OffscreenContext& context) : context(context)
{
    scene.Create();
    const int width = context.Width();
    const int height = context.Height();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, width / static_cast<double>(height), 1.0, 15.0);
    glViewport(0, 0, width, height);
}

void FrameRenderer::RenderNext(int messageFrom)
{
    ++frameNumber;
    if (frameNumber == messageFrom && !scene.IsMessageShown())
        scene.ToggleMessage();
    scene.Render();
}
