#pragma once

// windows.h for the Win32 layer's own files. The build defines OpenGL's two
// calling-convention macros (and GLU's CALLBACK) so that GL/gl.h need not include windows.h;
// windows.h defines them itself, the same.
#undef APIENTRY
#undef WINGDIAPI
#undef CALLBACK
#include <windows.h>
