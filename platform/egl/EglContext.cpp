#include "EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <mutex>

namespace {

struct SurfacelessDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    std::string error;
};

// Initialised once for the process, by whichever thread gets there first,
// and never terminated: eglTerminate would end every context on it and
// unload the driver under the leak checker's feet.
const SurfacelessDisplay& Display()
{
    static SurfacelessDisplay surfaceless;
    static std::once_flag once;
    std::call_once(once, [] {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) {
            surfaceless.error = "EGL has no eglGetPlatformDisplayEXT";
            return;
        }
        EGLDisplay display =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            surfaceless.error = "cannot open the surfaceless EGL display";
            return;
        }
        surfaceless.display = display;
    });
    return surfaceless;
}

} // namespace

CEglContext::CEglContext(void* display, void* context) : display(display), context(context) {}

std::unique_ptr<CEglContext> CEglContext::Create(std::string* error)
{
    const SurfacelessDisplay& surfaceless = Display();
    if (surfaceless.display == EGL_NO_DISPLAY) {
        *error = surfaceless.error;
        return nullptr;
    }
    // The API is bound per thread.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        *error = "EGL cannot bind the desktop OpenGL API";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context =
        eglCreateContext(surfaceless.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        *error = "cannot create an OpenGL compatibility context";
        return nullptr;
    }
    return std::unique_ptr<CEglContext>(new CEglContext(surfaceless.display, context));
}

CEglContext::~CEglContext()
{
    if (IsCurrent())
        ReleaseCurrent();
    eglDestroyContext(display, context);
}

bool CEglContext::MakeCurrent()
{
    // eglMakeCurrent binds for the calling thread's API, and this may not be
    // the thread that made the context.
    eglBindAPI(EGL_OPENGL_API);
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}

bool CEglContext::IsCurrent() const
{
    return eglGetCurrentContext() == context;
}

void CEglContext::ReleaseCurrent()
{
    EGLDisplay current = eglGetCurrentDisplay();
    if (current != EGL_NO_DISPLAY)
        eglMakeCurrent(current, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool CEglContext::AnyCurrent()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}
