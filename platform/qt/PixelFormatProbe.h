#pragma once

#include "PlatformTypes.h"
#include "ViewFramebuffer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <memory>
#include <optional>

// A pixel format that a real context was found to support: the context, the
// surface it is made current on, the framebuffer it renders into and what
// those report about themselves. The parts are kept so that the first
// rendering context asked for on this format need not be made again; null
// once taken.
struct ProbedPixelFormat {
    int depthBits = 0;
    PIXELFORMATDESCRIPTOR described;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<CViewFramebuffer> framebuffer;
};

// The format Qt is asked for: a compatibility-profile context with 8 bits
// per colour. Depth and double buffering come from the framebuffer.
QSurfaceFormat ContextFormat();

// Makes a context with a framebuffer of depthBits of depth and reads back
// what it got. Nothing when either cannot be made.
std::optional<ProbedPixelFormat> ProbePixelFormat(int depthBits);

// A context and its framebuffer on surface, as a probe would make them.
bool MakeContext(QOffscreenSurface& surface, int depthBits,
                 std::unique_ptr<QOpenGLContext>& context,
                 std::unique_ptr<CViewFramebuffer>& framebuffer);

// Whether any OpenGL context at all can be made on this display.
bool OpenGLAvailable();
