#include "OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    bool Load()
    {
        Get(genFramebuffers, "glGenFramebuffers");
        Get(deleteFramebuffers, "glDeleteFramebuffers");
        Get(bindFramebuffer, "glBindFramebuffer");
        Get(genRenderbuffers, "glGenRenderbuffers");
        Get(deleteRenderbuffers, "glDeleteRenderbuffers");
        Get(bindRenderbuffer, "glBindRenderbuffer");
        Get(renderbufferStorage, "glRenderbufferStorage");
        Get(framebufferRenderbuffer, "glFramebufferRenderbuffer");
        Get(checkFramebufferStatus, "glCheckFramebufferStatus");
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers &&
               deleteRenderbuffers && bindRenderbuffer && renderbufferStorage &&
               framebufferRenderbuffer && checkFramebufferStatus;
    }

private:
    template <typename Function>
    static void Get(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(eglGetProcAddress(name));
    }
};

FramebufferFunctions& Framebuffers()
{
    static FramebufferFunctions functions;
    return functions;
}

} // namespace

struct OffscreenContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

OffscreenContext::OffscreenContext(int width, int height)
    : width(width), height(height), egl(std::make_unique<Egl>())
{
}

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
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        *error = "EGL has no eglGetPlatformDisplayEXT";
        return false;
    }
    egl->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (egl->display == EGL_NO_DISPLAY || !eglInitialize(egl->display, nullptr, nullptr)) {
        *error = "cannot open the surfaceless EGL display";
        egl->display = EGL_NO_DISPLAY;
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        *error = "EGL cannot bind the desktop OpenGL API";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    egl->context =
        eglCreateContext(egl->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (egl->context == EGL_NO_CONTEXT) {
        *error = "cannot create an OpenGL compatibility context";
        return false;
    }
    if (!MakeCurrent()) {
        *error = "cannot make the OpenGL context current";
        return false;
    }

    FramebufferFunctions& fb = Framebuffers();
    if (!fb.Load()) {
        *error = "OpenGL has no framebuffer objects";
        return false;
    }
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
    if (egl->context != EGL_NO_CONTEXT) {
        if (framebuffer != 0 && MakeCurrent()) {
            FramebufferFunctions& fb = Framebuffers();
            fb.deleteFramebuffers(1, &framebuffer);
            fb.deleteRenderbuffers(1, &colourBuffer);
            fb.deleteRenderbuffers(1, &depthBuffer);
        }
        ReleaseCurrent();
        eglDestroyContext(egl->display, egl->context);
    }
    // The display is left initialised: eglTerminate would end every other
    // context on it and unload the driver under the leak checker's feet.
}

bool OffscreenContext::MakeCurrent()
{
    if (!eglMakeCurrent(egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl->context))
        return false;
    if (framebuffer != 0)
        Framebuffers().bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

void OffscreenContext::ReleaseCurrent()
{
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::uint8_t> OffscreenContext::ReadPixels() const
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
