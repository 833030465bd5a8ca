#pragma once

// The one place that pulls in the fixed-function OpenGL 1.1 and GLU headers.
#include <GL/gl.h>
#include <GL/glu.h>
