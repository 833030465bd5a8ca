// The headless Mesa context of the GL tests: made once per suite and current
// for every test, so that a machine without one fails the suite loudly.

#include "GLTestContext.h"

#include <GL/gl.h>

std::unique_ptr<OffscreenContext> GLTest::context;
std::string GLTest::error;

void GLTest::SetUpTestSuite()
{
    context = OffscreenContext::Create(kWidth, kHeight, &error);
}

void GLTest::TearDownTestSuite()
{
    context.reset();
}

void GLTest::SetUp()
{
    ASSERT_NE(context, nullptr) << "no headless OpenGL context: " << error
                                << " (install libegl-mesa0 and libgl1-mesa-dri)";
    ASSERT_TRUE(context->MakeCurrent());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
