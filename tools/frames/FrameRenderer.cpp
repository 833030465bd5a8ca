/*
 * Steps the scene frame by frame; counting up before the comparison means a messageFrom of 0 never
 * matches.
 */
#include "FrameRenderer.h"

#include "demoscene/SceneProjection.h"

FrameRenderer::FrameRenderer(OffscreenContext& context) : context(context)
{
    scene.Create();
    SetSceneProjection(context.Width(), context.Height());
}

void FrameRenderer::RenderNext(int messageFrom)
{
    ++frameNumber;
    if (frameNumber == messageFrom && !scene.IsMessageShown())
        scene.ToggleMessage();
    scene.Render();
}
