#pragma once

#include "PaletteBook.h"
#include "Platform.h"
#include "ViewContexts.h"
#include "X11Trace.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CX11Presenter;
// Xlib's display, named without Xlib's header: its macros (Status, Bool,
// None) break Qt's headers and the window code's.
struct _XDisplay;

// CPlatform on plain Xlib, for screensaver mode: the view's window is a
// window some other client made (the screensaver daemon's, a settings
// dialog's preview pane, the root window), which we draw into but never
// create, move or destroy. Rendering is the same as in the Qt window: an EGL
// context with no window system behind it draws into a framebuffer object of
// the window's size, the back buffer; swapping puts it on the window through
// CX11Presenter. Timers and paints are run by RunX11EventLoop. The trace is
// the view's "zenthar.view" category, as in the Qt window, without Qt.
class CX11Platform : public CPlatform {
public:
    // GetLastError codes, the same as the Qt window's.
    enum Error : std::uint32_t {
        kErrorInvalidHandle = CViewContexts::kErrorInvalidHandle,
        kErrorNoOpenGL = CViewContexts::kErrorNoOpenGL,
        kErrorNoDoubleBufferedFormat = CViewContexts::kErrorNoDoubleBufferedFormat,
        kErrorInvalidPixelFormat = CViewContexts::kErrorInvalidPixelFormat,
        kErrorContextCreation = CViewContexts::kErrorContextCreation,
        kErrorMakeCurrent = 0x2006,
        kErrorNoTimer = 0x2007,
        kErrorNotPainting = 0x2008,
    };

    CX11Platform(_XDisplay* display, unsigned long window);
    ~CX11Platform() override;

    // Reads the window's size and visual and asks for its structure and
    // expose events. Empty when it can be drawn into, else the cause.
    std::string Attach();
    // What a window's first showing brings: its size, then a paint.
    void Show();

    int Width() const { return width; }
    int Height() const { return height; }

    // The event loop's side: handles every event waiting and gives false
    // once the window has been destroyed.
    bool DispatchEvents();
    // When the next timer is due; max() when none runs.
    std::chrono::steady_clock::time_point NextTimer() const;
    void FireDueTimers(std::chrono::steady_clock::time_point now);
    // One paint if any was asked for since the last.
    void PaintIfInvalid();

    std::string RegisterWndClass(const WNDCLASSDESC& wndClass) override;
    bool CreateWindowHandle(CWnd& wnd, const CREATESTRUCT& cs) override;
    void DestroyWindowHandle() override;
    bool HasWindowHandle() const override;
    long DefWindowProc(WindowMessage message, std::uintptr_t wParam) override;

    HDC GetDC() override;
    void ReleaseDC(HDC hDC) override;
    HDC BeginPaint() override;
    void EndPaint(HDC hDC) override;

    int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd) override;
    bool SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd) override;
    int GetPixelFormat(HDC hDC) override;
    int DescribePixelFormat(HDC hDC, int iPixelFormat, unsigned nBytes,
                            PIXELFORMATDESCRIPTOR* ppfd) override;
    bool SwapBuffers(HDC hDC) override;
    bool SwapBuffersPart(HDC hDC, const std::vector<RECT>& rects) override;

    HGLRC CreateContext(HDC hDC) override;
    bool MakeCurrent(HDC hDC, HGLRC hRC) override;
    bool ReleaseCurrent() override;
    bool DeleteContext(HGLRC hRC) override;

    HPALETTE CreatePalette(const LOGPALETTE* pLogPalette) override;
    HPALETTE SelectPalette(HDC hDC, HPALETTE hPalette, bool bForceBackground) override;
    unsigned RealizePalette(HDC hDC) override;
    bool DeleteObject(HPALETTE hPalette) override;

    std::uintptr_t SetTimer(std::uintptr_t nIDEvent, unsigned nElapse) override;
    void InvalidateRect(bool bErase) override;
    void InvalidatePart(const RECT& rect, bool bErase) override;
    bool GetPaintRegion(HDC hDC, std::vector<RECT>* rects) override;

    std::uint32_t GetLastError() override { return lastError; }
    bool IsTraceOn() const override;
    void Trace(const char* file, int line, const std::string& text) override;
    void DebugAssertFailed(const char* file, int line) override;

private:
    struct Timer {
        std::chrono::milliseconds period;
        std::chrono::steady_clock::time_point due;
    };

    void Resized(int newWidth, int newHeight);
    bool Swap(HDC hDC, const std::vector<RECT>& rects);
    bool ValidDC(HDC hDC);
    HDC WindowDC() const;
    bool Fail(Error error);

    _XDisplay* display;
    unsigned long window;
    int width = 0;
    int height = 0;
    std::unique_ptr<CX11Presenter> presenter;

    CWnd* sink = nullptr;
    WNDCLASSDESC windowClass;
    std::map<std::string, WNDCLASSDESC> classes;
    bool inPaint = false;
    bool paintPending = false;
    // Asked for since the last paint: the whole window, and the parts.
    bool wholePending = false;
    static constexpr std::size_t kMaxPendingParts = 64;
    std::vector<RECT> pendingParts;
    // What the paint under way covers.
    bool paintWhole = true;
    std::vector<RECT> paintParts;
    // The back buffer was resized since the last paint began.
    bool bufferFresh = false;
    bool erasePending = false;
    bool destroyed = false;

    CViewContexts views;

    CPaletteBook palettes;

    std::map<std::uintptr_t, Timer> timers;
    std::uint32_t lastError = 0;
    CX11Trace trace;
};
