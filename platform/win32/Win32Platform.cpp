/*
 * Passes the platform core's window requests on to one CWin32ViewWindow, which reports its events
 * back through the private CWin32WindowEvents base.
 */
#include "Win32Platform.h"

CWin32Platform::CWin32Platform() : window(*this) {}

CWin32Platform::~CWin32Platform()
{
    DestroyWindowHandle();
}

// Only stores the two values: they take effect at the next OpenWindow, and an open window keeps
// its parent.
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
