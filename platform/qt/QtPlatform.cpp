#include "QtPlatform.h"

#include "DC.h"
#include "Framebuffer.h"
#include "TraceChannel.h"
#include "ViewWidget.h"
#include "Wnd.h"

#include <QTimer>
#include <QWindow>

CQtPlatform::CQtPlatform() = default;

CQtPlatform::~CQtPlatform()
{
    timers.clear();
    views.Clear();
    delete window.data();
}

QWidget* CQtPlatform::Widget() const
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

std::string CQtPlatform::RegisterWndClass(const WNDCLASSDESC& wndClass)
{
    const std::string name = "ZentharWnd:" + std::to_string(wndClass.style) + ":" +
                             std::to_string(static_cast<int>(wndClass.cursor));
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

    window = new CViewWidget(*this);
    if (windowClass.cursor == SystemCursor::Arrow)
        window->setCursor(Qt::ArrowCursor);
    sink = &wnd;
    return true;
}

void CQtPlatform::DestroyWindowHandle()
{
    sink = nullptr;
    timers.clear();
    delete window.data();
}

bool CQtPlatform::HasWindowHandle() const
{
    return !window.isNull();
}

long CQtPlatform::DefWindowProc(WindowMessage, std::uintptr_t)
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
        CDC dc(*this, WindowDC());
        sink->OnEraseBkgnd(&dc);
    }
    return WindowDC();
}

void CQtPlatform::EndPaint(HDC) {}

int CQtPlatform::ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd)
{
    if (!ValidDC(hDC) || ppfd == nullptr)
        return 0;
    return views.Choose(*ppfd, &lastError);
}

bool CQtPlatform::SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR*)
{
    return ValidDC(hDC) && views.Set(iPixelFormat, &lastError);
}

int CQtPlatform::GetPixelFormat(HDC hDC)
{
    return ValidDC(hDC) ? views.Current() : 0;
}

int CQtPlatform::DescribePixelFormat(HDC hDC, int iPixelFormat, unsigned nBytes,
                                     PIXELFORMATDESCRIPTOR* ppfd)
{
    return ValidDC(hDC) ? views.Describe(iPixelFormat, nBytes, ppfd, &lastError) : 0;
}

bool CQtPlatform::SwapBuffers(HDC hDC)
{
    return Swap(hDC, nullptr);
}

bool CQtPlatform::SwapBuffersPart(HDC hDC, const std::vector<RECT>& rects)
{
    QRegion parts;
    for (const RECT& rect : rects) {
        if (rect.right > rect.left && rect.bottom > rect.top)
            parts += QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    }
    return Swap(hDC, &parts);
}

bool CQtPlatform::Swap(HDC hDC, const QRegion* parts)
{
    if (!ValidDC(hDC))
        return false;
    // Painting on a widget is only possible inside its paint event.
    if (!window->InPaint())
        return Fail(kErrorNotPainting);
    // With no context of ours current (making it current failed) there is
    // no new back buffer: the window keeps what it shows.
    const CViewContexts::Context* current = views.LastMadeCurrent();
    if (current != nullptr && current->context->IsCurrent())
        window->Present(*current->framebuffer, parts);
    return true;
}

HGLRC CQtPlatform::CreateContext(HDC hDC)
{
    return ValidDC(hDC) ? views.Create(&lastError) : nullptr;
}

bool CQtPlatform::MakeCurrent(HDC hDC, HGLRC hRC)
{
    if (!ValidDC(hDC))
        return false;
    CViewContexts::Context* context = views.Find(hRC);
    if (context == nullptr)
        return Fail(kErrorInvalidHandle);
    if (!context->context->MakeCurrent())
        return Fail(kErrorMakeCurrent);
    // Until the window is shown its size is a placeholder, and buffers of
    // that size would be cleared and thrown away unused.
    if (window->isVisible()) {
        const QSize size = window->DeviceSize();
        if (context->framebuffer->Bind(size.width(), size.height()))
            bufferFresh = true;
    } else
        context->framebuffer->Bind();
    views.MadeCurrent(context);
    return true;
}

bool CQtPlatform::ReleaseCurrent()
{
    CEglContext::ReleaseCurrent();
    return true;
}

bool CQtPlatform::DeleteContext(HGLRC hRC)
{
    return views.Delete(hRC, &lastError);
}

HPALETTE CQtPlatform::CreatePalette(const LOGPALETTE* pLogPalette)
{
    return palettes.Create(pLogPalette, &lastError);
}

HPALETTE CQtPlatform::SelectPalette(HDC hDC, HPALETTE hPalette, bool)
{
    return ValidDC(hDC) ? palettes.Select(hPalette) : nullptr;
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
    return palettes.Delete(hPalette, &lastError);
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
    // Qt folds the requests that pile up before the paint into one.
    window->update();
}

void CQtPlatform::InvalidatePart(const RECT& rect, bool bErase)
{
    if (window.isNull())
        return;
    erasePending = erasePending || bErase;
    window->update(window->ToLogical(
        QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1))));
}

bool CQtPlatform::IsWindowShown()
{
    if (window.isNull() || !window->isVisible())
        return false;
    const QWindow* handle = window->window()->windowHandle();
    return handle != nullptr && handle->isExposed();
}

bool CQtPlatform::GetPaintRegion(HDC hDC, std::vector<RECT>* rects)
{
    if (!ValidDC(hDC) || !window->InPaint() || bufferFresh || rects == nullptr)
        return false;
    const QRegion device = window->DevicePaintRegion();
    const QRect whole(QPoint(0, 0), window->DeviceSize());
    // QRegion::contains(QRect) only tells whether they overlap.
    if ((QRegion(whole) - device).isEmpty())
        return false;
    rects->clear();
    for (const QRect& rect : device& whole)
        rects->push_back(RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
    return true;
}

bool CQtPlatform::IsTraceOn() const
{
    return lcView().isDebugEnabled();
}

void CQtPlatform::Trace(const char* file, int line, const std::string& text)
{
    TraceLine(lcView(), file, line, text);
}

void CQtPlatform::DebugAssertFailed(const char* file, int line)
{
    ReportDebugAssertion(file, line);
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

void CQtPlatform::Paint()
{
    if (sink != nullptr && !window.isNull())
        sink->OnPaint();
    bufferFresh = false;
}

void CQtPlatform::CharactersTyped(const QString& text, unsigned scanCode)
{
    if (sink == nullptr)
        return;
    // One key event is one character for the window, repeated or not.
    for (char32_t c : text.toUcs4())
        sink->OnChar(static_cast<unsigned>(c), 1, scanCode & 0xFF);
}
