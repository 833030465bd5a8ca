#pragma once

#include <memory>
#include <string>

// An OpenGL compatibility context with no window system behind it: EGL on
// Mesa's surfaceless platform, made current without a surface, so that all
// it draws goes into framebuffer objects. It needs no display connection and
// may be made on any thread, then made current on another once released.
// On Windows the same context is made through WGL (platform/win32).
class CEglContext {
public:
    // Null, with the reason in *error, when no context can be had.
    static std::unique_ptr<CEglContext> Create(std::string* error);
    ~CEglContext();
    CEglContext(const CEglContext&) = delete;
    CEglContext& operator=(const CEglContext&) = delete;

    bool MakeCurrent();
    bool IsCurrent() const;
    // Leaves the calling thread with no current context.
    static void ReleaseCurrent();
    static bool AnyCurrent();

private:
    // EGL's handles, kept opaque here: EGL's headers bring Xlib's macros.
    CEglContext(void* display, void* context);

    void* display;
    void* context;
};
