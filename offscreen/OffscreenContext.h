#pragma once

#include "EglContext.h"
#include "Framebuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A real Mesa OpenGL compatibility context with no window system: EGL on the
// surfaceless platform, drawing into a framebuffer object with colour and
// depth. Shared by the GL tests and the frame writer, so that both see what
// the window would show.
class OffscreenContext {
public:
    // Null, with the reason in *error, when no context can be had.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string* error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }

    bool MakeCurrent();
    static void ReleaseCurrent();

    // The framebuffer as RGBA bytes, bottom row first (OpenGL's order).
    std::vector<std::uint8_t> ReadPixels() const;
    // What the context draws into; needs the context current.
    CFramebuffer& Framebuffer() { return framebuffer; }

private:
    OffscreenContext(int width, int height);
    bool Init(std::string* error);

    int width;
    int height;
    std::unique_ptr<CEglContext> context;
    CFramebuffer framebuffer;
    bool framebufferMade = false;
};
