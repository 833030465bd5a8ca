#include "OffscreenContext.h"

#include "EglContext.h"
#include "FramebufferFunctions.h"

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

    const FramebufferFunctions* functions = Framebuffers();
    if (functions == nullptr) {
        *error = "OpenGL has no framebuffer objects";
        return false;
    }
    const FramebufferFunctions& fb = *functions;
    fb.genRenderbuffers(1, &colourBuffer);
    fb.bindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    fb.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    fb.genRenderbuffers(1, &depthBuffer);
    fb.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    fb.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    fb.genFramebuffers(1, &framebuffer);
    fb.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (fb.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        *error = "the offscreen framebuffer is incomplete (image too large?)";
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

OffscreenContext::~OffscreenContext()
{
    if (context && framebuffer != 0 && MakeCurrent()) {
        const FramebufferFunctions* fb = Framebuffers();
        fb->deleteFramebuffers(1, &framebuffer);
        fb->deleteRenderbuffers(1, &colourBuffer);
        fb->deleteRenderbuffers(1, &depthBuffer);
    }
}

bool OffscreenContext::MakeCurrent()
{
    if (!context->MakeCurrent())
        return false;
    if (framebuffer != 0)
        Framebuffers()->bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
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
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
