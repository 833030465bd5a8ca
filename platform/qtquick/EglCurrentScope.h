#pragma once

// Whatever EGL context the calling thread had current when this was made
// (Qt's own, or none) is current again, with the same API bound, when it
// goes. The view's context is made current on threads that belong to Qt,
// behind Qt's back; nothing Qt does afterwards may find ours in its place.
class CEglCurrentScope {
public:
    CEglCurrentScope();
    ~CEglCurrentScope();
    CEglCurrentScope(const CEglCurrentScope&) = delete;
    CEglCurrentScope& operator=(const CEglCurrentScope&) = delete;

private:
    // EGL's handles, kept opaque here: EGL's headers bring Xlib's macros.
    void* display;
    void* context;
    void* draw;
    void* read;
    unsigned api;
};
