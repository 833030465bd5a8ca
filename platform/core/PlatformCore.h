#pragma once

#include "PaletteBook.h"
#include "Platform.h"
#include "PlatformErrors.h"
#include "TraceSink.h"
#include "ViewContexts.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CFramebuffer;

// A window's size in device pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
};

// What CPlatform is on every window system alike: device contexts (each of
// them the one window), pixel formats and rendering contexts drawing into
// off-screen back buffers, palettes, the error code, the erase and the
// trace. A window system derives from it and writes only what differs, the
// protected pure functions below: its window, size, timer, invalidation,
// what a paint covers and how a finished frame reaches the screen. Its event
// loop hands events in through the Window... functions.
class CPlatformCore : public CPlatform {
public:
    ~CPlatformCore() override;

    std::string RegisterWndClass(const WNDCLASSDESC& wndClass) final;
    bool CreateWindowHandle(CWnd& wnd, const CREATESTRUCT& cs) final;
    void DestroyWindowHandle() final;
    bool HasWindowHandle() const final;
    long DefWindowProc(WindowMessage message, std::uintptr_t wParam) final;

    HDC GetDC() final;
    void ReleaseDC(HDC hDC) final;
    HDC BeginPaint() final;
    void EndPaint(HDC hDC) final;

    int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd) final;
    bool SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd) final;
    int GetPixelFormat(HDC hDC) final;
    int DescribePixelFormat(HDC hDC, int iPixelFormat, unsigned nBytes,
                            PIXELFORMATDESCRIPTOR* ppfd) final;
    bool SwapBuffers(HDC hDC) final;
    bool SwapBuffersPart(HDC hDC, const std::vector<ScreenBox>& boxes) final;

    HGLRC CreateContext(HDC hDC) final;
    bool MakeCurrent(HDC hDC, HGLRC hRC) final;
    bool ReleaseCurrent() final;
    bool DeleteContext(HGLRC hRC) final;

    HPALETTE CreatePalette(const LOGPALETTE* pLogPalette) final;
    HPALETTE SelectPalette(HDC hDC, HPALETTE hPalette, bool bForceBackground) final;
    unsigned RealizePalette(HDC hDC) final;
    bool DeleteObject(HPALETTE hPalette) final;

    std::uintptr_t SetTimer(std::uintptr_t nIDEvent, unsigned nElapse) final;
    void InvalidateRect(bool bErase) final;
    void InvalidatePart(const ScreenBox& box, bool bErase) final;
    bool IsWindowShown() final;
    double GetDeviceScale() final { return WindowScale(); }
    bool GetPaintRegion(HDC hDC, std::vector<ScreenBox>* boxes) final;

    std::uint32_t GetLastError() final { return lastError; }
    bool IsTraceOn() const final { return trace.IsOn(); }
    void Trace(const char* file, int line, const std::string& text) final;
    void DebugAssertFailed(const char* file, int line) final;

protected:
    CPlatformCore();

    // --- What a window system supplies. ---

    // Makes the window of class wndClass; false when it cannot be had.
    virtual bool OpenWindow(const WNDCLASSDESC& wndClass, const CREATESTRUCT& cs) = 0;
    // Lets go of the window; no timer of it fires any more.
    virtual void CloseWindow() = 0;
    // Whether the window is still there (another owner may take it away).
    virtual bool WindowAlive() const { return true; }
    virtual PixelSize WindowSize() const = 0;
    // Whether the size is the one the window will be shown at: before that
    // no back buffer is worth making.
    virtual bool WindowSizeSettled() const { return true; }
    // Shown and exposed, not hidden or minimised.
    virtual bool WindowShown() const = 0;
    // Device pixels to a logical pixel.
    virtual double WindowScale() const { return 1.0; }
    // A periodic timer that hands id to WindowTimer; started anew when it runs.
    virtual bool StartTimer(std::uintptr_t id, unsigned period) = 0;
    // A later paint of part, or of the whole window when part is null,
    // folded with whatever else is asked for before it.
    virtual void RequestPaint(const ScreenBox* part) = 0;
    // Whether a paint is under way: only then may a frame be presented.
    virtual bool Painting() const = 0;
    // What the paint under way must cover, in *parts (which may reach
    // beyond the window); false when that is the whole window.
    virtual bool PaintParts(std::vector<ScreenBox>* parts) const = 0;
    // Puts the back buffer on the window: shown, the part of the window the
    // buffer has pixels for, whole when parts is null, else only parts
    // (within shown, not empty, possibly overlapping). Nothing below cuts
    // them again.
    virtual void Present(const CFramebuffer& back, const ScreenBox& shown,
                         const std::vector<ScreenBox>* parts) = 0;

    // --- Events, as the window system's loop delivers them. ---

    // The window's size changed (or is first known): OnSize, and the whole
    // window redrawn when its class asks for that.
    void WindowResized();
    // The window's first showing: its size, then a whole paint with an
    // erase, whatever its class asks for.
    void WindowOpened();
    // One paint; the back buffer holds a picture afterwards.
    void WindowPaint();
    void WindowTimer(std::uintptr_t id);
    void WindowCharacter(unsigned character, unsigned scanCode);
    // The next paint redraws the whole window, whatever it asks for.
    void WholeWindowChanged() { bufferFresh = true; }

    bool Fail(PlatformError error);

private:
    HDC WindowDC() const;
    bool ValidDC(HDC hDC);
    bool Swap(HDC hDC, const std::vector<ScreenBox>* boxes);

    CWnd* sink = nullptr;
    std::map<std::string, WNDCLASSDESC> classes;
    WNDCLASSDESC windowClass;
    CViewContexts views;
    CPaletteBook palettes;
    // A back buffer resized since the last paint holds no picture at all.
    bool bufferFresh = true;
    bool erasePending = false;
    std::uint32_t lastError = 0;
    CTraceSink trace;
    // Kept from frame to frame: a paint allocates nothing for its parts.
    std::vector<ScreenBox> presentParts;
};
