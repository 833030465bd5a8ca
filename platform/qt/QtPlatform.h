#pragma once

#include "PaletteBook.h"
#include "Platform.h"
#include "ViewContexts.h"

#include <QPointer>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QString;
class QTimer;
class QWidget;
class CFramebuffer;
class CViewWidget;

// CPlatform on Qt 6 Widgets: the window is a plain widget that the frame lays
// out like any other. A rendering context is an EGL context with no window
// system behind it that draws into a framebuffer object of the window's
// size, the back buffer; swapping reads it back and paints it on the widget,
// the front buffer. That works the same on X11 and Wayland and whatever the
// scale factor, and Qt loads none of its OpenGL support. The timer is a
// QTimer; the trace is the "zenthar.view" logging category.
//
// Device contexts have no meaning here: every device context is the window.
class CQtPlatform : public CPlatform {
public:
    // GetLastError codes of this implementation.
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

    CQtPlatform();
    ~CQtPlatform() override;

    // The view's window, null before CreateWindowHandle and after
    // DestroyWindowHandle.
    QWidget* Widget() const;
    // Whether the window asked for a sunken edge.
    bool HasClientEdge() const { return clientEdge; }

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
    bool IsWindowShown() override;

    std::uint32_t GetLastError() override { return lastError; }
    bool IsTraceOn() const override;
    void Trace(const char* file, int line, const std::string& text) override;
    void DebugAssertFailed(const char* file, int line) override;

private:
    friend class CViewWidget;

    // Events from the window.
    void WindowResized();
    // The next paint redraws the whole window, whatever it asks for.
    void WholeWindowChanged() { bufferFresh = true; }
    void Paint();
    void CharactersTyped(const QString& text, unsigned scanCode);

    bool ValidDC(HDC hDC);
    HDC WindowDC() const;
    bool Fail(Error error);
    bool Swap(HDC hDC, const QRegion* parts);

    QPointer<CViewWidget> window;
    CWnd* sink = nullptr;
    std::map<std::string, WNDCLASSDESC> classes;
    WNDCLASSDESC windowClass;
    bool clientEdge = false;

    CViewContexts views;
    // A back buffer resized since the last paint holds no picture at all:
    // the next paint must redraw everything.
    bool bufferFresh = true;

    CPaletteBook palettes;

    std::map<std::uintptr_t, std::unique_ptr<QTimer>> timers;
    bool erasePending = false;

    std::uint32_t lastError = 0;
};
