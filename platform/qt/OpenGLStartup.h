#pragma once

#include "PixelFormatProbe.h"

#include <optional>
#include <thread>

// Mesa's start-up (loading the driver, making a context and its
// framebuffer) takes about as long as Qt's, and neither needs the other.
// Begun on a thread of its own before Qt starts, the view's first pixel
// format probe is done, or nearly, by the time the view asks for it. Only
// the probe runs on that thread; everything else stays on the GUI thread.
class COpenGLStartup {
public:
    // Begins probing the pixel format with depthBits of depth.
    explicit COpenGLStartup(int depthBits);
    // Waits for the probe if nobody took it.
    ~COpenGLStartup();
    COpenGLStartup(const COpenGLStartup&) = delete;
    COpenGLStartup& operator=(const COpenGLStartup&) = delete;

    // True when a probe for depthBits was begun and not yet taken: waits
    // for it and gives its result, which may be nothing, in *probed.
    static bool Take(int depthBits, std::optional<ProbedPixelFormat>* probed);

private:
    int depthBits;
    std::optional<ProbedPixelFormat> result;
    std::thread worker;
    bool taken = false;
};
