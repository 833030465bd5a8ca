#include "PlatformCore.h"

#include "DC.h"
#include "EglContext.h"
#include "Framebuffer.h"
#include "Wnd.h"

#include <algorithm>

CPlatformCore::CPlatformCore() : trace("zenthar.view") {}

CPlatformCore::~CPlatformCore()
{
    // The derived window system is already destroyed here, so nothing reached from this call may
    // use its overrides.
    views.Clear();
}

bool CPlatformCore::Fail(PlatformError error)
{
    lastError = error;
    return false;
}

HDC CPlatformCore::WindowDC() const
{
    // The handle is this object's own address, so ValidDC refuses one that came from another
    // platform object.
    return reinterpret_cast<HDC>(const_cast<CPlatformCore*>(this));
}

bool CPlatformCore::ValidDC(HDC hDC)
{
    if (!HasWindowHandle() || hDC != WindowDC())
        return Fail(kErrorInvalidHandle);
    return true;
}

std::string CPlatformCore::RegisterWndClass(const WNDCLASSDESC& wndClass)
{
    // Style 3 with cursor 1 gives "ZentharWnd:3:1"; registering the same pair again replaces the
    // entry instead of adding one.
    const std::string name = "ZentharWnd:" + std::to_string(wndClass.style) + ":" +
                             std::to_string(static_cast<int>(wndClass.cursor));
    classes[name] = wndClass;
    return name;
}

bool CPlatformCore::CreateWindowHandle(CWnd& wnd, const CREATESTRUCT& cs)
{
    // One window at a time: a second needs DestroyWindowHandle first.
    if (sink != nullptr)
        return Fail(kErrorInvalidHandle);
    const auto found = classes.find(cs.lpszClass);
    // An unregistered class name is no error: the window gets a default description.
    windowClass = found != classes.end() ? found->second : WNDCLASSDESC();
    if (!OpenWindow(windowClass, cs))
        return Fail(kErrorInvalidHandle);
    // Set only once the window exists: events delivered from inside OpenWindow find no sink and
    // are dropped.
    sink = &wnd;
    return true;
}

void CPlatformCore::DestroyWindowHandle()
{
    if (sink == nullptr)
        return;
    // Cleared before CloseWindow, so events that closing sets off no longer reach the CWnd.
    sink = nullptr;
    erasePending = false;
    CloseWindow();
}

bool CPlatformCore::HasWindowHandle() const
{
    return sink != nullptr && WindowAlive();
}

long CPlatformCore::DefWindowProc(WindowMessage, std::uintptr_t)
{
    return 0;
}

HDC CPlatformCore::GetDC()
{
    return HasWindowHandle() ? WindowDC() : nullptr;
}

void CPlatformCore::ReleaseDC(HDC) {}

HDC CPlatformCore::BeginPaint()
{
    if (!HasWindowHandle())
        return nullptr;
    if (erasePending) {
        // Cleared before the handler runs, so an erase asked for inside OnEraseBkgnd is kept for
        // the next paint.
        erasePending = false;
        CDC dc(*this, WindowDC());
        sink->OnEraseBkgnd(&dc);
    }
    return WindowDC();
}

void CPlatformCore::EndPaint(HDC) {}

int CPlatformCore::ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd)
{
    if (!ValidDC(hDC) || ppfd == nullptr)
        return 0;
    return views.Choose(*ppfd, &lastError);
}

bool CPlatformCore::SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR*)
{
    return ValidDC(hDC) && views.Set(iPixelFormat, &lastError);
}

int CPlatformCore::GetPixelFormat(HDC hDC)
{
    return ValidDC(hDC) ? views.Current() : 0;
}

int CPlatformCore::DescribePixelFormat(HDC hDC, int iPixelFormat, unsigned nBytes,
                                       PIXELFORMATDESCRIPTOR* ppfd)
{
    return ValidDC(hDC) ? views.Describe(iPixelFormat, nBytes, ppfd, &lastError) : 0;
}

bool CPlatformCore::SwapBuffers(HDC hDC)
{
    return Swap(hDC, nullptr);
}

bool CPlatformCore::SwapBuffersPart(HDC hDC, const std::vector<ScreenBox>& boxes)
{
    return Swap(hDC, &boxes);
}

bool CPlatformCore::Swap(HDC hDC, const std::vector<ScreenBox>* boxes)
{
    if (!ValidDC(hDC))
        return false;
    if (!Painting())
        return Fail(kErrorNotPainting);
    // With no context of ours current (making it current failed) there is
    // no new back buffer: the window keeps what it shows.
    const CViewContexts::Context* current = views.LastMadeCurrent();
    if (current == nullptr || !current->context->IsCurrent())
        return true;
    const CFramebuffer& back = *current->framebuffer;
    const PixelSize size = WindowSize();
    const ScreenBox shown{0, 0, std::min(size.width, back.Width()),
                          std::min(size.height, back.Height())};
    if (boxes == nullptr) {
        Present(back, shown, nullptr);
        return true;
    }
    // The one place a part is cut: below here every box lies within both
    // the window and the back buffer, and none is empty.
    presentParts.clear();
    for (const ScreenBox& box : *boxes) {
        const ScreenBox part = box.Intersected(shown);
        if (!part.Empty())
            presentParts.push_back(part);
    }
    Present(back, shown, &presentParts);
    return true;
}

HGLRC CPlatformCore::CreateContext(HDC hDC)
{
    return ValidDC(hDC) ? views.Create(&lastError) : nullptr;
}

bool CPlatformCore::MakeCurrent(HDC hDC, HGLRC hRC)
{
    if (!ValidDC(hDC))
        return false;
    CViewContexts::Context* context = views.Find(hRC);
    if (context == nullptr)
        return Fail(kErrorInvalidHandle);
    if (!context->context->MakeCurrent())
        return Fail(kErrorMakeCurrent);
    // Until the window's size is settled, buffers of its size would be
    // cleared and thrown away unused. A resized buffer holds nothing of the
    // last frame: the next paint is whole, whatever part it asks for.
    const PixelSize size = WindowSize();
    // An unsettled size binds the buffer as it is. Otherwise bufferFresh stays set until the paint
    // ends, and GetPaintRegion answers "whole" meanwhile.
    if (!WindowSizeSettled())
        context->framebuffer->Bind();
    else if (context->framebuffer->Bind(size.width, size.height))
        bufferFresh = true;
    views.MadeCurrent(context);
    return true;
}

bool CPlatformCore::ReleaseCurrent()
{
    CEglContext::ReleaseCurrent();
    return true;
}

bool CPlatformCore::DeleteContext(HGLRC hRC)
{
    return views.Delete(hRC, &lastError);
}

HPALETTE CPlatformCore::CreatePalette(const LOGPALETTE* pLogPalette)
{
    return palettes.Create(pLogPalette, &lastError);
}

HPALETTE CPlatformCore::SelectPalette(HDC hDC, HPALETTE hPalette, bool)
{
    return ValidDC(hDC) ? palettes.Select(hPalette) : nullptr;
}

// Every visual a window system gives us is true-colour: there is no system
// palette to map a logical palette onto, so nothing is ever realized.
unsigned CPlatformCore::RealizePalette(HDC hDC)
{
    // Called only for its side effect: a wrong handle leaves its code in lastError.
    ValidDC(hDC);
    return 0;
}

bool CPlatformCore::DeleteObject(HPALETTE hPalette)
{
    return palettes.Delete(hPalette, &lastError);
}

std::uintptr_t CPlatformCore::SetTimer(std::uintptr_t nIDEvent, unsigned nElapse)
{
    // Id 0 is refused because 0 is also the return value for failure.
    if (!HasWindowHandle() || nIDEvent == 0 || !StartTimer(nIDEvent, nElapse)) {
        Fail(kErrorNoTimer);
        return 0;
    }
    return nIDEvent;
}

void CPlatformCore::InvalidateRect(bool bErase)
{
    if (!HasWindowHandle())
        return;
    // Requests add up: one without an erase does not cancel an earlier one that wanted it.
    erasePending = erasePending || bErase;
    RequestPaint(nullptr);
}

void CPlatformCore::InvalidatePart(const ScreenBox& box, bool bErase)
{
    // An empty box asks for nothing. Turned inside out it would reach Qt as
    // a rectangle that Qt turns round and repaints.
    if (!HasWindowHandle() || box.Empty())
        return;
    erasePending = erasePending || bErase;
    RequestPaint(&box);
}

bool CPlatformCore::IsWindowShown()
{
    return HasWindowHandle() && WindowShown();
}

bool CPlatformCore::GetPaintRegion(HDC hDC, std::vector<ScreenBox>* boxes)
{
    if (!ValidDC(hDC) || !Painting() || bufferFresh || boxes == nullptr)
        return false;
    boxes->clear();
    if (!PaintParts(boxes))
        return false;
    const PixelSize size = WindowSize();
    const ScreenBox window{0, 0, size.width, size.height};
    return std::none_of(boxes->begin(), boxes->end(),
                        [&window](const ScreenBox& box) { return box.Contains(window); });
}

void CPlatformCore::Trace(const char*, int, const std::string& text)
{
    trace.Line(text);
}

void CPlatformCore::DebugAssertFailed(const char* file, int line)
{
    trace.DebugAssertion(file, line);
}

void CPlatformCore::WindowResized()
{
    if (!HasWindowHandle())
        return;
    const PixelSize size = WindowSize();
    // OnSize may destroy the window; InvalidateRect below checks the handle again.
    sink->OnSize(SIZE_RESTORED, size.width, size.height);
    // A class that redraws on every size change gets the whole window
    // repainted, also when it shrinks and the window system exposes nothing.
    if (windowClass.style & (CS_HREDRAW | CS_VREDRAW))
        InvalidateRect(true);
}

void CPlatformCore::WindowOpened()
{
    // The size goes first, so that OnSize has run before the first paint is requested.
    WindowResized();
    InvalidateRect(true);
}

void CPlatformCore::WindowPaint()
{
    if (HasWindowHandle())
        sink->OnPaint();
    // Cleared after OnPaint, not before: a buffer that MakeCurrent resizes during this paint must
    // still count as fresh while it is being drawn.
    bufferFresh = false;
}

void CPlatformCore::WindowTimer(std::uintptr_t id)
{
    if (HasWindowHandle())
        sink->OnTimer(id);
}

void CPlatformCore::WindowCharacter(unsigned character, unsigned scanCode)
{
    // The repeat count is fixed at 1, and only the low eight bits of the scan code pass: 0x11C
    // arrives as 0x1C.
    if (HasWindowHandle())
        sink->OnChar(character, 1, scanCode & 0xFF);
}
