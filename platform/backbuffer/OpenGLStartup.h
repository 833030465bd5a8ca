#pragma once

#include "PixelFormatProbe.h"

#include <optional>
#include <thread>

// Mesa's start-up (loading the driver, making a context and its
// framebuffer, compiling code for the first things drawn) takes about as
// long as Qt's, and neither needs the other. Begun on a thread of its own
// before Qt starts, the view's first pixel format probe is done, or nearly,
// by the time the view asks for it. Only the probe and its warm-up run on
// that thread; everything else stays on the GUI thread.
class COpenGLStartup {
public:
    // Draws with the probe's context current, to have the driver compile
    // what the first frame will need; must leave the context's state as it
    // found it.
    using WarmUp = void (*)();

    // Begins probing the pixel format with depthBits of depth, then, if a
    // context came of it, running warmUp (if any) on that context.
    explicit COpenGLStartup(int depthBits, WarmUp warmUp = nullptr);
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
