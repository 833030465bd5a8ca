#include "QtPlatform.h"

#include "DC.h"
#include "TraceChannel.h"
#include "ViewWindow.h"
#include "Wnd.h"

#include <QCursor>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QTimer>

#include <GL/glu.h>

#include <algorithm>

namespace {

// Depth requests, best first. The request's own depth comes first; below it
// we settle for less depth rather than for a single buffer.
const int kDepthFallbacks[] = {32, 24, 16};

// The device context that the window's background is erased through.
class CEraseDC : public CDC {
public:
    CEraseDC(CPlatform& platform, HDC hDC) : CDC(platform, hDC) {}
};

} // namespace

CQtPlatform::CQtPlatform() = default;

CQtPlatform::~CQtPlatform()
{
    timers.clear();
    contexts.clear();
    delete window.data();
}

QWindow* CQtPlatform::Window() const
{
    return window.data();
}

bool CQtPlatform::Fail(Error error)
{
    lastError = error;
    return false;
}

HDC CQtPlatform::WindowDC() const
{
    return reinterpret_cast<HDC>(window.data());
}

bool CQtPlatform::ValidDC(HDC hDC)
{
    if (window.isNull() || hDC != WindowDC())
        return Fail(kErrorInvalidHandle);
    return true;
}

QOpenGLContext* CQtPlatform::FindContext(HGLRC hRC) const
{
    for (const auto& context : contexts) {
        if (reinterpret_cast<HGLRC>(context.get()) == hRC)
            return context.get();
    }
    return nullptr;
}

std::string CQtPlatform::RegisterWndClass(const WNDCLASSDESC& wndClass)
{
    const std::string name = "ZentharWnd:" + std::to_string(wndClass.style) + ":" +
                             std::to_string(static_cast<int>(wndClass.cursor)) + ":" +
                             std::to_string(wndClass.background) + ":" +
                             std::to_string(wndClass.hasIcon ? 1 : 0);
    classes[name] = wndClass;
    return name;
}

bool CQtPlatform::CreateWindowHandle(CWnd& wnd, const CREATESTRUCT& cs)
{
    if (!window.isNull())
        return Fail(kErrorInvalidHandle);
    const auto found = classes.find(cs.lpszClass);
    windowClass = found != classes.end() ? found->second : WNDCLASSDESC();
    clientEdge = (cs.dwExStyle & WS_EX_CLIENTEDGE) != 0;

    window = new CViewWindow(*this);
    window->setFlags(window->flags() | Qt::WindowDoesNotAcceptFocus |
                     Qt::WindowTransparentForInput);
    if (windowClass.cursor == SystemCursor::Arrow)
        window->setCursor(Qt::ArrowCursor);
    sink = &wnd;
    return true;
}

void CQtPlatform::DestroyWindowHandle()
{
    sink = nullptr;
    timers.clear();
    updatePending = false;
    delete window.data();
}

bool CQtPlatform::HasWindowHandle() const
{
    return !window.isNull();
}

long CQtPlatform::DefWindowProc(WindowMessage, std::uintptr_t, std::intptr_t)
{
    return 0;
}

HDC CQtPlatform::GetDC()
{
    return window.isNull() ? nullptr : WindowDC();
}

void CQtPlatform::ReleaseDC(HDC) {}

HDC CQtPlatform::BeginPaint()
{
    if (window.isNull())
        return nullptr;
    if (erasePending && sink != nullptr) {
        erasePending = false;
        CEraseDC dc(*this, WindowDC());
        sink->OnEraseBkgnd(&dc);
    }
    return WindowDC();
}

void CQtPlatform::EndPaint(HDC)
{
    updatePending = false;
}

int CQtPlatform::ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd)
{
    if (!ValidDC(hDC) || ppfd == nullptr)
        return 0;
    if ((ppfd->dwFlags & PFD_SUPPORT_OPENGL) == 0 || ppfd->iPixelType != PFD_TYPE_RGBA) {
        Fail(kErrorInvalidPixelFormat);
        return 0;
    }

    std::vector<int> depths{ppfd->cDepthBits};
    for (int depth : kDepthFallbacks) {
        if (depth < ppfd->cDepthBits)
            depths.push_back(depth);
    }
    for (int depth : depths) {
        std::optional<ProbedPixelFormat> probed = ProbePixelFormat(WindowFormat(depth));
        if (probed) {
            formats.push_back(std::move(*probed));
            return static_cast<int>(formats.size());
        }
    }

    Fail(OpenGLAvailable() ? kErrorNoDoubleBufferedFormat : kErrorNoOpenGL);
    return 0;
}

bool CQtPlatform::SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR*)
{
    if (!ValidDC(hDC))
        return false;
    // Like any window, this one gets its pixel format once.
    if (pixelFormat != 0 || iPixelFormat < 1 || iPixelFormat > static_cast<int>(formats.size()))
        return Fail(kErrorInvalidPixelFormat);
    window->setFormat(formats[static_cast<std::size_t>(iPixelFormat - 1)].format);
    window->create();
    if (window->handle() == nullptr)
        return Fail(kErrorNoNativeWindow);
    pixelFormat = iPixelFormat;
    return true;
}

int CQtPlatform::GetPixelFormat(HDC hDC)
{
    if (!ValidDC(hDC))
        return 0;
    return pixelFormat;
}

int CQtPlatform::DescribePixelFormat(HDC hDC, int iPixelFormat, unsigned nBytes,
                                     PIXELFORMATDESCRIPTOR* ppfd)
{
    if (!ValidDC(hDC))
        return 0;
    if (iPixelFormat < 1 || iPixelFormat > static_cast<int>(formats.size())) {
        Fail(kErrorInvalidPixelFormat);
        return 0;
    }
    if (ppfd != nullptr && nBytes >= sizeof(PIXELFORMATDESCRIPTOR))
        *ppfd = formats[static_cast<std::size_t>(iPixelFormat - 1)].described;
    return static_cast<int>(formats.size());
}

bool CQtPlatform::SwapBuffers(HDC hDC)
{
    if (!ValidDC(hDC))
        return false;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr || context->surface() != window.data())
        context = lastMadeCurrent;
    if (context == nullptr || !window->isExposed())
        return false;
    context->swapBuffers(window.data());
    return true;
}

HGLRC CQtPlatform::CreateContext(HDC hDC)
{
    if (!ValidDC(hDC))
        return nullptr;
    if (pixelFormat == 0) {
        Fail(kErrorInvalidPixelFormat);
        return nullptr;
    }
    // The probe's context already matches the window's format: making a
    // second one would cost start-up time for nothing.
    std::unique_ptr<QOpenGLContext>& probed =
        formats[static_cast<std::size_t>(pixelFormat - 1)].context;
    std::unique_ptr<QOpenGLContext> context = std::move(probed);
    if (!context) {
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(window->format());
        if (!context->create()) {
            Fail(kErrorContextCreation);
            return nullptr;
        }
    }
    contexts.push_back(std::move(context));
    return reinterpret_cast<HGLRC>(contexts.back().get());
}

bool CQtPlatform::MakeCurrent(HDC hDC, HGLRC hRC)
{
    if (!ValidDC(hDC))
        return false;
    QOpenGLContext* context = FindContext(hRC);
    if (context == nullptr)
        return Fail(kErrorInvalidHandle);
    if (!context->makeCurrent(window.data()))
        return Fail(kErrorMakeCurrent);
    lastMadeCurrent = context;
    return true;
}

bool CQtPlatform::ReleaseCurrent()
{
    if (QOpenGLContext* context = QOpenGLContext::currentContext())
        context->doneCurrent();
    return true;
}

bool CQtPlatform::DeleteContext(HGLRC hRC)
{
    const auto found = std::find_if(contexts.begin(), contexts.end(), [hRC](const auto& context) {
        return reinterpret_cast<HGLRC>(context.get()) == hRC;
    });
    if (found == contexts.end())
        return Fail(kErrorInvalidHandle);
    if (QOpenGLContext::currentContext() == found->get())
        (*found)->doneCurrent();
    if (lastMadeCurrent == found->get())
        lastMadeCurrent = nullptr;
    contexts.erase(found);
    return true;
}

HPALETTE CQtPlatform::CreatePalette(const LOGPALETTE* pLogPalette)
{
    if (pLogPalette == nullptr) {
        Fail(kErrorInvalidHandle);
        return nullptr;
    }
    auto copy = std::make_unique<LOGPALETTE>(*pLogPalette);
    const auto hPalette = reinterpret_cast<HPALETTE>(copy.get());
    palettes[hPalette] = std::move(copy);
    return hPalette;
}

HPALETTE CQtPlatform::SelectPalette(HDC hDC, HPALETTE hPalette, bool)
{
    if (!ValidDC(hDC))
        return nullptr;
    const HPALETTE old = selectedPalette;
    selectedPalette = hPalette;
    return old;
}

// Every visual Qt gives us is true-colour: there is no system palette to map
// a logical palette onto, so nothing is ever realized.
unsigned CQtPlatform::RealizePalette(HDC hDC)
{
    ValidDC(hDC);
    return 0;
}

bool CQtPlatform::DeleteObject(HPALETTE hPalette)
{
    if (selectedPalette == hPalette)
        selectedPalette = nullptr;
    if (palettes.erase(hPalette) == 0)
        return Fail(kErrorInvalidHandle);
    return true;
}

std::uintptr_t CQtPlatform::SetTimer(std::uintptr_t nIDEvent, unsigned nElapse)
{
    if (window.isNull() || nIDEvent == 0) {
        Fail(kErrorNoTimer);
        return 0;
    }
    std::unique_ptr<QTimer>& timer = timers[nIDEvent];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [this, nIDEvent] {
            if (sink != nullptr)
                sink->OnTimer(nIDEvent);
        });
    }
    timer->start(static_cast<int>(nElapse));
    return nIDEvent;
}

void CQtPlatform::InvalidateRect(bool bErase)
{
    if (window.isNull())
        return;
    erasePending = erasePending || bErase;
    if (!updatePending) {
        updatePending = true;
        window->requestUpdate();
    }
}

bool CQtPlatform::IsTraceOn() const
{
    return lcView().isDebugEnabled();
}

void CQtPlatform::Trace(const char* file, int line, const std::string& text)
{
    TraceLine(file, line, text);
}

void CQtPlatform::DebugAssertFailed(const char* file, int line)
{
    ReportDebugAssertion(file, line);
}

void CQtPlatform::glMatrixMode(GLenum mode)
{
    ::glMatrixMode(mode);
}

void CQtPlatform::glLoadIdentity()
{
    ::glLoadIdentity();
}

void CQtPlatform::gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    ::gluPerspective(fovy, aspect, zNear, zFar);
}

void CQtPlatform::glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    ::glViewport(x, y, width, height);
}

GLenum CQtPlatform::glGetError()
{
    return ::glGetError();
}

const GLubyte* CQtPlatform::gluErrorString(GLenum errorCode)
{
    return ::gluErrorString(errorCode);
}

void CQtPlatform::WindowResized()
{
    if (sink == nullptr || window.isNull())
        return;
    const QSize size = window->DeviceSize();
    sink->OnSize(SIZE_RESTORED, size.width(), size.height());
    // A class that redraws on every size change gets the whole window
    // repainted, also when it shrinks and the window system exposes nothing.
    if (windowClass.style & (CS_HREDRAW | CS_VREDRAW))
        InvalidateRect(true);
}

void CQtPlatform::WindowExposed()
{
    if (!window.isNull() && window->isExposed())
        Paint();
}

void CQtPlatform::UpdateRequested()
{
    // A paint since the request has already validated the window.
    if (updatePending)
        Paint();
}

void CQtPlatform::Paint()
{
    if (sink == nullptr || window.isNull())
        return;
    if (!window->isExposed()) {
        updatePending = false;
        return;
    }
    sink->OnPaint();
}
