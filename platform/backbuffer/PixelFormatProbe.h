#pragma once

#include "EglContext.h"
#include "Framebuffer.h"
#include "PlatformTypes.h"

#include <memory>
#include <optional>

// A pixel format that a real context was found to support: the context, the
// framebuffer it renders into and what those report about themselves. The
// parts are kept so that the first rendering context asked for on this
// format need not be made again; null once taken.
struct ProbedPixelFormat {
    int depthBits = 0;
    PIXELFORMATDESCRIPTOR described;
    std::unique_ptr<CEglContext> context;
    std::unique_ptr<CFramebuffer> framebuffer;
};

// Makes a context with a framebuffer of depthBits of depth and reads back
// what it got, leaving no context current. Nothing when either cannot be
// made.
std::optional<ProbedPixelFormat> ProbePixelFormat(int depthBits);

// A context and its framebuffer, as a probe would make them, and what the
// framebuffer holds in *bits when asked. Leaves no context current.
bool MakeContext(int depthBits, std::unique_ptr<CEglContext>& context,
                 std::unique_ptr<CFramebuffer>& framebuffer, CFramebuffer::Bits* bits = nullptr);

// Whether any OpenGL context at all can be made.
bool OpenGLAvailable();
