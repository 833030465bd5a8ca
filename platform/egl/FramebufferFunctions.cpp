#include "FramebufferFunctions.h"

#include <EGL/egl.h>

namespace {

template <typename Function>
bool Get(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(eglGetProcAddress(name));
    return function != nullptr;
}

FramebufferFunctions Load(bool* complete)
{
    FramebufferFunctions f;
    *complete = Get(f.genFramebuffers, "glGenFramebuffers") &&
                Get(f.deleteFramebuffers, "glDeleteFramebuffers") &&
                Get(f.bindFramebuffer, "glBindFramebuffer") &&
                Get(f.genRenderbuffers, "glGenRenderbuffers") &&
                Get(f.deleteRenderbuffers, "glDeleteRenderbuffers") &&
                Get(f.bindRenderbuffer, "glBindRenderbuffer") &&
                Get(f.renderbufferStorage, "glRenderbufferStorage") &&
                Get(f.getRenderbufferParameteriv, "glGetRenderbufferParameteriv") &&
                Get(f.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
                Get(f.checkFramebufferStatus, "glCheckFramebufferStatus");
    return f;
}

} // namespace

const FramebufferFunctions* Framebuffers()
{
    static bool complete = false;
    static const FramebufferFunctions functions = Load(&complete);
    return complete ? &functions : nullptr;
}
