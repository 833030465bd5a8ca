#pragma once

#include "PixelFormatProbe.h"
#include "Platform.h"

#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QOpenGLContext;
class QTimer;
class QWindow;
class CViewWindow;

// CPlatform on Qt 6: the window is a QWindow with an OpenGL surface that the
// frame embeds with QWidget::createWindowContainer; rendering contexts are
// QOpenGLContexts made current, swapped and released explicitly; the timer
// is a QTimer; the trace is the "zenthar.view" logging category.
//
// Device contexts have no meaning here: every device context is the window.
// The window never takes focus or input itself, so that key events reach
// the widget that embeds it and the frame can pass them on.
class CQtPlatform : public CPlatform {
public:
    // GetLastError codes of this implementation.
    enum Error : std::uint32_t {
        kErrorInvalidHandle = 6,
        kErrorNoOpenGL = 0x2001,
        kErrorNoDoubleBufferedFormat = 0x2002,
        kErrorInvalidPixelFormat = 0x2003,
        kErrorNoNativeWindow = 0x2004,
        kErrorContextCreation = 0x2005,
        kErrorMakeCurrent = 0x2006,
        kErrorNoTimer = 0x2007,
    };

    CQtPlatform();
    ~CQtPlatform() override;

    // The view's window, null before CreateWindowHandle and after
    // DestroyWindowHandle.
    QWindow* Window() const;
    // Whether the window asked for a sunken edge.
    bool HasClientEdge() const { return clientEdge; }

    std::string RegisterWndClass(const WNDCLASSDESC& wndClass) override;
    bool CreateWindowHandle(CWnd& wnd, const CREATESTRUCT& cs) override;
    void DestroyWindowHandle() override;
    bool HasWindowHandle() const override;
    long DefWindowProc(WindowMessage message, std::uintptr_t wParam, std::intptr_t lParam) override;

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

    std::uint32_t GetLastError() override { return lastError; }
    bool IsTraceOn() const override;
    void Trace(const char* file, int line, const std::string& text) override;
    void DebugAssertFailed(const char* file, int line) override;

    void glMatrixMode(GLenum mode) override;
    void glLoadIdentity() override;
    void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) override;
    void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) override;
    GLenum glGetError() override;
    const GLubyte* gluErrorString(GLenum errorCode) override;

private:
    friend class CViewWindow;

    // Events from the window.
    void WindowResized();
    void WindowExposed();
    void UpdateRequested();
    void Paint();

    bool ValidDC(HDC hDC);
    QOpenGLContext* FindContext(HGLRC hRC) const;
    HDC WindowDC() const;
    bool Fail(Error error);

    QPointer<CViewWindow> window;
    CWnd* sink = nullptr;
    std::map<std::string, WNDCLASSDESC> classes;
    WNDCLASSDESC windowClass;
    bool clientEdge = false;

    std::vector<ProbedPixelFormat> formats;
    int pixelFormat = 0;
    std::vector<std::unique_ptr<QOpenGLContext>> contexts;
    QOpenGLContext* lastMadeCurrent = nullptr;

    std::map<HPALETTE, std::unique_ptr<LOGPALETTE>> palettes;
    HPALETTE selectedPalette = nullptr;

    std::map<std::uintptr_t, std::unique_ptr<QTimer>> timers;
    bool updatePending = false;
    bool erasePending = false;

    std::uint32_t lastError = 0;
};
