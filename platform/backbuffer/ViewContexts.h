#pragma once

#include "PixelFormatProbe.h"
#include "PlatformErrors.h"
#include "PlatformTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The one line that tells the user why a view on these contexts could not be
// made, from the code its window's GetLastError gave.
std::string ViewFailureCause(std::uint32_t error);

// The pixel formats one window was offered and the rendering contexts made
// on its format: the part of the OpenGL calls that every window system
// (Qt, Xlib, Wayland and the null one) shares. Links no window system's
// library. A failing call gives its GetLastError code in *error.
class CViewContexts {
public:
    // A rendering context with its back buffer.
    struct Context {
        std::unique_ptr<CEglContext> context;
        std::unique_ptr<CFramebuffer> framebuffer;
    };

    // The best format for the request, probed (or taken from the start-up
    // thread's probe), numbered from 1; 0 when there is none.
    int Choose(const PIXELFORMATDESCRIPTOR& request, std::uint32_t* error);
    // Like any window, this one gets its pixel format once.
    bool Set(int iPixelFormat, std::uint32_t* error);
    int Current() const { return pixelFormat; }
    // Fills *ppfd (when not null and large enough); the highest format
    // number, or 0.
    int Describe(int iPixelFormat, unsigned nBytes, PIXELFORMATDESCRIPTOR* ppfd,
                 std::uint32_t* error) const;

    HGLRC Create(std::uint32_t* error);
    Context* Find(HGLRC hRC) const;
    bool Delete(HGLRC hRC, std::uint32_t* error);
    void Clear()
    {
        contexts.clear();
        lastMadeCurrent = nullptr;
    }

    // The context made current last, while it exists.
    Context* LastMadeCurrent() const { return lastMadeCurrent; }
    void MadeCurrent(Context* context) { lastMadeCurrent = context; }

private:
    std::vector<ProbedPixelFormat> formats;
    int pixelFormat = 0;
    std::vector<std::unique_ptr<Context>> contexts;
    Context* lastMadeCurrent = nullptr;
};
