/*
 * Fetches the framebuffer entry points from the driver, through WGL on Windows and EGL elsewhere,
 * and hands them out as one table or not at all. The first call to Framebuffers does the loading,
 * and later calls share its result.
 */
#include "FramebufferFunctions.h"

#if defined(_WIN32)
#include "WindowsApi.h"
#define GetProcAddressOf(name) reinterpret_cast<void*>(wglGetProcAddress(name))
#else
#include <EGL/egl.h>
#define GetProcAddressOf(name) eglGetProcAddress(name)
#endif

#include <optional>

namespace {

// The member's own type sets the cast, so name must be the function that type describes.
template <typename Function>
bool Get(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(GetProcAddressOf(name));
    return function != nullptr;
}

// The chain stops at the first missing entry point, and the partly filled table is dropped.
std::optional<FramebufferFunctions> Load()
{
    FramebufferFunctions f;
    const bool complete = Get(f.genFramebuffers, "glGenFramebuffers") &&
                          Get(f.deleteFramebuffers, "glDeleteFramebuffers") &&
                          Get(f.bindFramebuffer, "glBindFramebuffer") &&
                          Get(f.genRenderbuffers, "glGenRenderbuffers") &&
                          Get(f.deleteRenderbuffers, "glDeleteRenderbuffers") &&
                          Get(f.bindRenderbuffer, "glBindRenderbuffer") &&
                          Get(f.renderbufferStorage, "glRenderbufferStorage") &&
                          Get(f.getRenderbufferParameteriv, "glGetRenderbufferParameteriv") &&
                          Get(f.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
                          Get(f.checkFramebufferStatus, "glCheckFramebufferStatus");
    if (!complete)
        return std::nullopt;
    return f;
}

} // namespace

const FramebufferFunctions* Framebuffers()
{
    // Initialised once even with several threads calling; a failed load is kept too and not tried
    // again.
    static const std::optional<FramebufferFunctions> functions = Load();
    return functions ? &*functions : nullptr;
}
