/*
 * Renders the demo scene three times into the test context and passes if at least one pixel has a
 * non-zero red, green or blue channel.
 */
#include "GLTestContext.h"
#include "demoscene/GLDemoScene.h"
#include "cgl/GL.h"
using SmokeGLTest = GLTest;
TEST_F(SmokeGLTest, Renders) {
  CGLDemoScene scene; scene.Create();
  glMatrixMode(GL_PROJECTION); glLoadIdentity(); gluPerspective(60, 1, 1, 15);
  for (int i=0;i<3;i++) scene.Render();
  auto px = Context().ReadPixels();
  int lit=0; for (size_t i=0;i<px.size();i+=4) if (px[i]||px[i+1]||px[i+2]) lit++;
  printf("lit %d renderer %s version %s\n", lit, glGetString(GL_RENDERER), glGetString(GL_VERSION));
  EXPECT_GT(lit, 0);
}
