#include "X11Platform.h"

#include "DC.h"
#include "Framebuffer.h"
#include "Wnd.h"

// Xlib's macros last: Qt's headers and the window code's must not see them.
#include "X11Errors.h"
#include "X11Presenter.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string WindowName(Window window)
{
    char name[32];
    std::snprintf(name, sizeof(name), "0x%lx", static_cast<unsigned long>(window));
    return name;
}

} // namespace

CX11Platform::CX11Platform(_XDisplay* display, unsigned long window)
    : display(display), window(window)
{
}

CX11Platform::~CX11Platform()
{
    presenter.reset();
    views.Clear();
    // Events we asked for on someone else's window stop with our
    // connection; nothing else of ours is on the server.
}

std::string CX11Platform::Attach()
{
    XWindowAttributes attributes;
    {
        CX11ErrorTrap trap(display);
        const Status got = XGetWindowAttributes(display, window, &attributes);
        if (trap.Sync() != 0 || got == 0)
            return "window " + WindowName(window) + " does not exist";
    }
    if (attributes.c_class != InputOutput)
        return "window " + WindowName(window) + " cannot be drawn into (input only)";
    if (attributes.visual->c_class != TrueColor)
        return "window " + WindowName(window) + " has no TrueColor visual";
    width = attributes.width;
    height = attributes.height;

    // Added to what the window already selects for this connection (none):
    // other clients' selections on it are their own.
    {
        CX11ErrorTrap trap(display);
        XSelectInput(display, window, StructureNotifyMask | ExposureMask);
        if (trap.Sync() != 0)
            return "window " + WindowName(window) + " does not exist";
    }
    presenter =
        std::make_unique<CX11Presenter>(display, window, attributes.visual, attributes.depth);
    return std::string();
}

void CX11Platform::Show()
{
    if (sink == nullptr)
        return;
    sink->OnSize(SIZE_RESTORED, width, height);
    InvalidateRect(true);
}

bool CX11Platform::DispatchEvents()
{
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case ConfigureNotify:
            if (event.xconfigure.window == window)
                Resized(event.xconfigure.width, event.xconfigure.height);
            break;
        case Expose:
            if (event.xexpose.window == window && event.xexpose.count == 0)
                InvalidateRect(false);
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == window)
                destroyed = true;
            break;
        default:
            break;
        }
    }
    return !destroyed;
}

void CX11Platform::Resized(int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    if (sink == nullptr)
        return;
    sink->OnSize(SIZE_RESTORED, width, height);
    if (windowClass.style & (CS_HREDRAW | CS_VREDRAW))
        InvalidateRect(true);
}

std::chrono::steady_clock::time_point CX11Platform::NextTimer() const
{
    auto next = std::chrono::steady_clock::time_point::max();
    for (const auto& [id, timer] : timers)
        next = std::min(next, timer.due);
    return next;
}

void CX11Platform::FireDueTimers(std::chrono::steady_clock::time_point now)
{
    for (auto& [id, timer] : timers) {
        if (timer.due > now)
            continue;
        // A late tick is one tick, and the next keeps the period from now.
        timer.due = now + timer.period;
        if (sink != nullptr)
            sink->OnTimer(id);
    }
}

void CX11Platform::PaintIfInvalid()
{
    if (!paintPending || sink == nullptr || destroyed)
        return;
    paintPending = false;
    // What this paint must cover; what is asked for meanwhile is the next's.
    paintWhole = wholePending || pendingParts.empty();
    paintParts.swap(pendingParts);
    pendingParts.clear();
    wholePending = false;
    inPaint = true;
    sink->OnPaint();
    inPaint = false;
    bufferFresh = false;
}

bool CX11Platform::Fail(Error error)
{
    lastError = error;
    return false;
}

HDC CX11Platform::WindowDC() const
{
    return reinterpret_cast<HDC>(const_cast<CX11Platform*>(this));
}

bool CX11Platform::ValidDC(HDC hDC)
{
    if (sink == nullptr || hDC != WindowDC())
        return Fail(kErrorInvalidHandle);
    return true;
}

std::string CX11Platform::RegisterWndClass(const WNDCLASSDESC& wndClass)
{
    const std::string name = "ZentharWnd:" + std::to_string(wndClass.style);
    classes[name] = wndClass;
    return name;
}

bool CX11Platform::CreateWindowHandle(CWnd& wnd, const CREATESTRUCT& cs)
{
    // The window is the one attached; it can be handed to one view once.
    if (sink != nullptr || presenter == nullptr)
        return Fail(kErrorInvalidHandle);
    const auto found = classes.find(cs.lpszClass);
    windowClass = found != classes.end() ? found->second : WNDCLASSDESC();
    sink = &wnd;
    return true;
}

void CX11Platform::DestroyWindowHandle()
{
    // The window is not ours to destroy: the view lets go of it.
    sink = nullptr;
    timers.clear();
    paintPending = false;
    wholePending = false;
    pendingParts.clear();
}

bool CX11Platform::HasWindowHandle() const
{
    return sink != nullptr;
}

long CX11Platform::DefWindowProc(WindowMessage, std::uintptr_t)
{
    return 0;
}

HDC CX11Platform::GetDC()
{
    return sink == nullptr ? nullptr : WindowDC();
}

void CX11Platform::ReleaseDC(HDC) {}

HDC CX11Platform::BeginPaint()
{
    if (sink == nullptr)
        return nullptr;
    if (erasePending) {
        erasePending = false;
        CDC dc(*this, WindowDC());
        sink->OnEraseBkgnd(&dc);
    }
    return WindowDC();
}

void CX11Platform::EndPaint(HDC) {}

int CX11Platform::ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd)
{
    if (!ValidDC(hDC) || ppfd == nullptr)
        return 0;
    return views.Choose(*ppfd, &lastError);
}

bool CX11Platform::SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR*)
{
    return ValidDC(hDC) && views.Set(iPixelFormat, &lastError);
}

int CX11Platform::GetPixelFormat(HDC hDC)
{
    return ValidDC(hDC) ? views.Current() : 0;
}

int CX11Platform::DescribePixelFormat(HDC hDC, int iPixelFormat, unsigned nBytes,
                                      PIXELFORMATDESCRIPTOR* ppfd)
{
    return ValidDC(hDC) ? views.Describe(iPixelFormat, nBytes, ppfd, &lastError) : 0;
}

bool CX11Platform::SwapBuffers(HDC hDC)
{
    return Swap(hDC, {RECT{0, 0, width, height}});
}

bool CX11Platform::SwapBuffersPart(HDC hDC, const std::vector<RECT>& rects)
{
    return Swap(hDC, rects);
}

bool CX11Platform::Swap(HDC hDC, const std::vector<RECT>& rects)
{
    if (!ValidDC(hDC))
        return false;
    if (!inPaint)
        return Fail(kErrorNotPainting);
    const CViewContexts::Context* current = views.LastMadeCurrent();
    if (current != nullptr && current->context->IsCurrent()) {
        for (const RECT& rect : rects) {
            presenter->Present(
                *current->framebuffer, width, height,
                PresentRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
        }
    }
    return true;
}

HGLRC CX11Platform::CreateContext(HDC hDC)
{
    return ValidDC(hDC) ? views.Create(&lastError) : nullptr;
}

bool CX11Platform::MakeCurrent(HDC hDC, HGLRC hRC)
{
    if (!ValidDC(hDC))
        return false;
    CViewContexts::Context* context = views.Find(hRC);
    if (context == nullptr)
        return Fail(kErrorInvalidHandle);
    if (!context->context->MakeCurrent())
        return Fail(kErrorMakeCurrent);
    // A resized buffer holds nothing of the last frame: the next paint is
    // whole, whatever part it was asked for.
    if (context->framebuffer->Bind(width, height))
        bufferFresh = true;
    views.MadeCurrent(context);
    return true;
}

bool CX11Platform::ReleaseCurrent()
{
    CEglContext::ReleaseCurrent();
    return true;
}

bool CX11Platform::DeleteContext(HGLRC hRC)
{
    return views.Delete(hRC, &lastError);
}

HPALETTE CX11Platform::CreatePalette(const LOGPALETTE* pLogPalette)
{
    return palettes.Create(pLogPalette, &lastError);
}

HPALETTE CX11Platform::SelectPalette(HDC hDC, HPALETTE hPalette, bool)
{
    return ValidDC(hDC) ? palettes.Select(hPalette) : nullptr;
}

// Only TrueColor windows are attached: there is no colour map to realize a
// logical palette in.
unsigned CX11Platform::RealizePalette(HDC hDC)
{
    ValidDC(hDC);
    return 0;
}

bool CX11Platform::DeleteObject(HPALETTE hPalette)
{
    return palettes.Delete(hPalette, &lastError);
}

std::uintptr_t CX11Platform::SetTimer(std::uintptr_t nIDEvent, unsigned nElapse)
{
    if (sink == nullptr || nIDEvent == 0) {
        Fail(kErrorNoTimer);
        return 0;
    }
    const std::chrono::milliseconds period(nElapse);
    timers[nIDEvent] = Timer{period, std::chrono::steady_clock::now() + period};
    return nIDEvent;
}

void CX11Platform::InvalidateRect(bool bErase)
{
    if (sink == nullptr)
        return;
    erasePending = erasePending || bErase;
    paintPending = true;
    wholePending = true;
}

void CX11Platform::InvalidatePart(const RECT& rect, bool bErase)
{
    if (sink == nullptr)
        return;
    erasePending = erasePending || bErase;
    // Parts piled up without a paint between go out as the one box round
    // them rather than as an ever longer list.
    if (pendingParts.size() >= kMaxPendingParts) {
        RECT bounds = rect;
        for (const RECT& part : pendingParts) {
            bounds = RECT{std::min(bounds.left, part.left), std::min(bounds.top, part.top),
                          std::max(bounds.right, part.right), std::max(bounds.bottom, part.bottom)};
        }
        pendingParts.assign(1, bounds);
    } else {
        pendingParts.push_back(rect);
    }
    paintPending = true;
}

bool CX11Platform::GetPaintRegion(HDC hDC, std::vector<RECT>* rects)
{
    if (!ValidDC(hDC) || !inPaint || paintWhole || bufferFresh || rects == nullptr)
        return false;
    rects->clear();
    for (const RECT& asked : paintParts) {
        const RECT part{std::max(asked.left, 0), std::max(asked.top, 0),
                        std::min(asked.right, width), std::min(asked.bottom, height)};
        if (part.left == 0 && part.top == 0 && part.right == width && part.bottom == height)
            return false;
        rects->push_back(part);
    }
    return true;
}

bool CX11Platform::IsTraceOn() const
{
    return trace.IsOn();
}

void CX11Platform::Trace(const char*, int, const std::string& text)
{
    trace.Line(text);
}

void CX11Platform::DebugAssertFailed(const char* file, int line)
{
    trace.DebugAssertion(file, line);
}
