#pragma once

#include "PlatformTypes.h"

// The pixel format the view asks for: double-buffered RGBA that OpenGL draws
// to a window with, 24 colour bits and 32 depth bits on the main plane, and
// nothing else. A description of a format that serves the view starts from
// it and fills in what the format really has.
inline PIXELFORMATDESCRIPTOR ViewPixelFormatRequest()
{
    PIXELFORMATDESCRIPTOR pfd;
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}
