#include "Win32Platform.h"

CWin32Platform::CWin32Platform() : window(*this) {}

CWin32Platform::~CWin32Platform()
{
    DestroyWindowHandle();
}

void CWin32Platform::SetParent(void* parentWindow, int id)
{
    parent = parentWindow;
    childId = id;
}

bool CWin32Platform::OpenWindow(const WNDCLASSDESC& wndClass, const CREATESTRUCT& cs)
{
    // The window code's style numbers are Windows' own.
    return window.Create(parent, childId, cs.style, cs.dwExStyle, wndClass.style,
                         wndClass.cursor == SystemCursor::Arrow);
}

void CWin32Platform::CloseWindow()
{
    // Its timers die with it.
    window.Destroy();
}

PixelSize CWin32Platform::WindowSize() const
{
    return PixelSize{window.Width(), window.Height()};
}

bool CWin32Platform::StartTimer(std::uintptr_t id, unsigned period)
{
    return window.StartTimer(id, period);
}

void CWin32Platform::RequestPaint(const RECT* part)
{
    if (part == nullptr) {
        window.Invalidate(nullptr);
        return;
    }
    const Win32Rect rect{part->left, part->top, part->right, part->bottom};
    window.Invalidate(&rect);
}

bool CWin32Platform::PaintParts(std::vector<RECT>* rects) const
{
    std::vector<Win32Rect> asked;
    if (!window.PaintParts(&asked))
        return false;
    rects->clear();
    for (const Win32Rect& rect : asked)
        rects->push_back(RECT{rect.left, rect.top, rect.right, rect.bottom});
    return true;
}

void CWin32Platform::Present(const CFramebuffer& back, const std::vector<RECT>* rects)
{
    if (rects == nullptr) {
        window.Present(back, nullptr);
        return;
    }
    parts.clear();
    for (const RECT& rect : *rects)
        parts.push_back(Win32Rect{rect.left, rect.top, rect.right, rect.bottom});
    window.Present(back, &parts);
}
