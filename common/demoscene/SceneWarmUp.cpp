#include "demoscene/SceneWarmUp.h"

#include "cgl/GL.h"
#include "cgl/GLList.h"
#include "demoscene/GLDemoScene.h"

void WarmUpSceneDrawing()
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // A scene object that is never created owns no list and no motion, and
    // its state is the one every scene's first frame sets.
    CGLDemoScene().InitGLState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A name glGenLists hands out is free; the scene's own names come from
    // its counter and are only used once this one is deleted again.
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    const GLdouble colour[3] = {0.5, 0.5, 1.0};
    glColor3dv(colour);
    EmitQuad(CGLVector(0, 0, 1), CGLVector(-0.5, -0.5, 0), CGLVector(0.5, -0.5, 0),
             CGLVector(0.5, 0.5, 0), CGLVector(-0.5, 0.5, 0));
    glEndList();
    glCallList(list);
    glFinish();
    glDeleteLists(list, 1);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
