/*
 * Sets up an EGL context with a framebuffer object to draw into, and reads the result back. Init
 * runs in a fixed order, since the framebuffer functions and the framebuffer itself need a current
 * context. Once the framebuffer is made, MakeCurrent also binds it, so drawing lands there.
 */
#include "OffscreenContext.h"

#include "EglContext.h"

OffscreenContext::OffscreenContext(int width, int height) : width(width), height(height) {}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height,
                                                           std::string* error)
{
    if (width <= 0 || height <= 0) {
        *error = "image size must be positive";
        return nullptr;
    }
    std::unique_ptr<OffscreenContext> offscreen(new OffscreenContext(width, height));
    if (!offscreen->Init(error))
        return nullptr;
    return offscreen;
}

bool OffscreenContext::Init(std::string* error)
{
    context = CEglContext::Create(error);
    if (!context)
        return false;
    if (!MakeCurrent()) {
        *error = "cannot make the OpenGL context current";
        return false;
    }

    if (Framebuffers() == nullptr) {
        *error = "OpenGL has no framebuffer objects";
        return false;
    }
    // Set before Create, so that the destructor also deletes a framebuffer left incomplete.
    framebufferMade = true;
    if (!framebuffer.Create(24, CFramebuffer::Colour::Rgba, width, height)) {
        *error = "the offscreen framebuffer is incomplete (image too large?)";
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

OffscreenContext::~OffscreenContext()
{
    // Deleting needs the context current; after a failed Init there may be no context at all.
    if (context && framebufferMade && MakeCurrent())
        framebuffer.Delete();
}

bool OffscreenContext::MakeCurrent()
{
    if (!context->MakeCurrent())
        return false;
    if (framebufferMade)
        framebuffer.Bind();
    return true;
}

void OffscreenContext::ReleaseCurrent()
{
    CEglContext::ReleaseCurrent();
}

std::vector<std::uint8_t> OffscreenContext::ReadPixels() const
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glFinish();
    // Rows must come without padding: at an alignment of 8, a row of 3 pixels would take 16 bytes
    // instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
