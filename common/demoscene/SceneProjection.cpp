/*
 * Replaces the current matrix by the scene's perspective and sizes the viewport to match; height
 * must not be zero, as the aspect divides by it.
 */
#include "demoscene/SceneProjection.h"

#include "cgl/GL.h"

void SetSceneProjection(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    LoadSceneProjection(width, height);
}

void LoadSceneProjection(int width, int height)
{
    const GLdouble aspect = static_cast<GLdouble>(width) / static_cast<GLdouble>(height);
    glLoadIdentity();
    gluPerspective(kSceneFieldOfView, aspect, kSceneNearPlane, kSceneFarPlane);
    glViewport(0, 0, width, height);
}
