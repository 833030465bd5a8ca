/*
 * Puts the thread's EGL binding back on destruction. The API is rebound first, because
 * eglMakeCurrent without a context releases that of the bound API.
 */
#include "EglCurrentScope.h"

#include <EGL/egl.h>

CEglCurrentScope::CEglCurrentScope()
    : display(eglGetCurrentDisplay()), context(eglGetCurrentContext()),
      draw(eglGetCurrentSurface(EGL_DRAW)), read(eglGetCurrentSurface(EGL_READ)), api(eglQueryAPI())
{
}

CEglCurrentScope::~CEglCurrentScope()
{
    eglBindAPI(api);
    if (context != EGL_NO_CONTEXT) {
        eglMakeCurrent(display, draw, read, context);
        return;
    }
    // With no context saved, the saved display is EGL_NO_DISPLAY, so the release goes through the
    // current one.
    EGLDisplay current = eglGetCurrentDisplay();
    if (current != EGL_NO_DISPLAY)
        eglMakeCurrent(current, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}
