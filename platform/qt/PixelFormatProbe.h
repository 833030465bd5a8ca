#pragma once

#include "PlatformTypes.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <memory>
#include <optional>

// A window format that a real double-buffered RGBA context was made for,
// with what that context reports about itself. The context is kept so that
// the first rendering context asked for on this format need not be made
// again; null once taken.
struct ProbedPixelFormat {
    QSurfaceFormat format;
    PIXELFORMATDESCRIPTOR described;
    std::unique_ptr<QOpenGLContext> context;
};

// The window format Qt is asked for: 8 bits per colour, double-buffered,
// compatibility profile, depthBits of depth.
QSurfaceFormat WindowFormat(int depthBits);

// Makes a context for format on a hidden window and reads back what it got.
// Nothing when no context can be made or it is not double-buffered RGBA:
// Qt's GLX path may quietly drop double buffering to meet a depth request.
std::optional<ProbedPixelFormat> ProbePixelFormat(const QSurfaceFormat& format);

// Whether any OpenGL context at all can be made on this display.
bool OpenGLAvailable();
