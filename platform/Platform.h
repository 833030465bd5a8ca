#pragma once

#include "PlatformTypes.h"
#include "ScreenBox.h"

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

class CWnd;

// What one window needs from the window system: its handle, device contexts,
// pixel format, OpenGL rendering contexts, palettes, a timer, redraws, the
// last error code, the OpenGL error flag and the debug trace. One object
// serves one window. Four window systems implement it, each on the shared
// core: Qt (the desktop window), Xlib (screensaver mode), Wayland
// (background and overlay mode) and memory alone (the contract tests);
// besides them a recording fake serves the view's logic tests.
class CPlatform {
public:
    CPlatform() = default;
    virtual ~CPlatform() = default;
    CPlatform(const CPlatform&) = delete;
    CPlatform& operator=(const CPlatform&) = delete;

    // Window classes and the window handle. CreateWindowHandle makes the
    // window that will deliver wnd's size, paint, timer and character events;
    // it does not run wnd's creation handler (CWnd::Create does).
    virtual std::string RegisterWndClass(const WNDCLASSDESC& wndClass) = 0;
    virtual bool CreateWindowHandle(CWnd& wnd, const CREATESTRUCT& cs) = 0;
    virtual void DestroyWindowHandle() = 0;
    virtual bool HasWindowHandle() const = 0;
    // The window system's own handling of an event the window passes on,
    // with the event's first value (size kind, timer id, character code).
    virtual long DefWindowProc(WindowMessage message, std::uintptr_t wParam) = 0;

    // Device contexts: outside painting, and for one paint (ending the paint
    // validates the window).
    virtual HDC GetDC() = 0;
    virtual void ReleaseDC(HDC hDC) = 0;
    virtual HDC BeginPaint() = 0;
    virtual void EndPaint(HDC hDC) = 0;

    // Pixel formats are numbered from 1; 0 means none.
    virtual int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd) = 0;
    virtual bool SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd) = 0;
    virtual int GetPixelFormat(HDC hDC) = 0;
    // Fills *ppfd (when not null) and gives the highest format number, or 0.
    virtual int DescribePixelFormat(HDC hDC, int iPixelFormat, unsigned nBytes,
                                    PIXELFORMATDESCRIPTOR* ppfd) = 0;
    virtual bool SwapBuffers(HDC hDC) = 0;
    // Shows only the parts boxes of the back buffer, which may overlap and
    // reach beyond the window; the rest of the window keeps what it shows. A
    // window system that cannot shows everything.
    virtual bool SwapBuffersPart(HDC hDC, const std::vector<ScreenBox>& /*boxes*/)
    {
        return SwapBuffers(hDC);
    }

    // Rendering contexts. ReleaseCurrent leaves no context current.
    virtual HGLRC CreateContext(HDC hDC) = 0;
    virtual bool MakeCurrent(HDC hDC, HGLRC hRC) = 0;
    virtual bool ReleaseCurrent() = 0;
    virtual bool DeleteContext(HGLRC hRC) = 0;

    // Logical palettes. SelectPalette gives the palette it replaced.
    virtual HPALETTE CreatePalette(const LOGPALETTE* pLogPalette) = 0;
    virtual HPALETTE SelectPalette(HDC hDC, HPALETTE hPalette, bool bForceBackground) = 0;
    virtual unsigned RealizePalette(HDC hDC) = 0;
    virtual bool DeleteObject(HPALETTE hPalette) = 0;

    // A periodic timer delivering nIDEvent to the window's OnTimer until the
    // window is destroyed. Gives nIDEvent, or 0 on failure.
    virtual std::uintptr_t SetTimer(std::uintptr_t nIDEvent, unsigned nElapse) = 0;
    // Marks the whole window for one later paint; piled-up requests give one.
    virtual void InvalidateRect(bool bErase) = 0;
    // Whether the window is shown and exposed, not hidden or minimised: only
    // then is a paint worth preparing.
    virtual bool IsWindowShown() { return true; }
    // The window's device pixels to one of its logical pixels (2 on a
    // screen at scale 2): what is drawn at a fixed size on screen grows by it.
    virtual double GetDeviceScale() { return 1.0; }
    // Marks box for a later paint, together with whatever else is marked.
    virtual void InvalidatePart(const ScreenBox& /*box*/, bool bErase) { InvalidateRect(bErase); }
    // What the paint begun with hDC must redraw at least, as boxes in *boxes
    // that may overlap and reach beyond the window (a window system that
    // keeps its regions in logical pixels rounds them outwards); false when
    // that is the whole window.
    virtual bool GetPaintRegion(HDC /*hDC*/, std::vector<ScreenBox>* /*boxes*/) { return false; }

    // The error code of the call that failed last.
    virtual std::uint32_t GetLastError() = 0;

    // The debug trace: one text per call, which carries its own line end.
    // While IsTraceOn is false, TraceF formats nothing: paints and timer
    // ticks trace on every frame.
    virtual bool IsTraceOn() const { return true; }
    virtual void Trace(const char* file, int line, const std::string& text) = 0;
    // A failed debug assertion: reported, the program goes on.
    virtual void DebugAssertFailed(const char* file, int line) = 0;

    // glGetError, the one OpenGL call the window code makes through the
    // platform. glMatrixMode(GL_PROJECTION) fails only between glBegin and
    // glEnd, where glGetError cannot be read either, so a real context never
    // shows the view's error check at work: a test scripts the error here.
    virtual GLenum GetGLError();

    // Formats printf-style and traces the result.
    void TraceF(const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
};

#define PLATFORM_TRACE(platform, ...) (platform).TraceF(__FILE__, __LINE__, __VA_ARGS__)

#define PLATFORM_ASSERT(platform, condition)                                                       \
    do {                                                                                           \
        if (!(condition))                                                                          \
            (platform).DebugAssertFailed(__FILE__, __LINE__);                                      \
    } while (false)
