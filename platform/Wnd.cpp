/*
 * Ties a window to its platform: requests go down to it, and the default handlers pass their
 * events back to its DefWindowProc, except OnPaint, which only opens and closes a paint. Create
 * runs PreCreateWindow, the platform's window creation and OnCreate in that order, and a failure
 * at one step skips the rest.
 */
#include "Wnd.h"

#include "DC.h"

CWnd::CWnd(CPlatform& platform) : platform(platform) {}

CWnd::~CWnd() = default;

bool CWnd::Create(std::uint32_t dwStyle)
{
    CREATESTRUCT cs;
    cs.style = dwStyle;
    // An override may still change cs here, such as the class name, which starts empty.
    if (!PreCreateWindow(cs))
        return false;
    if (!platform.CreateWindowHandle(*this, cs))
        return false;
    if (OnCreate() == -1) {
        DestroyWindow();
        return false;
    }
    return true;
}

void CWnd::DestroyWindow()
{
    if (!platform.HasWindowHandle())
        return;
    // Runs while the handle still exists, so an override can still use the window.
    OnDestroy();
    platform.DestroyWindowHandle();
}

bool CWnd::PreCreateWindow(CREATESTRUCT& /*cs*/)
{
    return true;
}

int CWnd::OnCreate()
{
    return static_cast<int>(platform.DefWindowProc(WindowMessage::Create, 0));
}

void CWnd::OnSize(unsigned nType, int /*cx*/, int /*cy*/)
{
    platform.DefWindowProc(WindowMessage::Size, nType);
}

void CWnd::OnPaint()
{
    // Beginning and ending a paint validates the window.
    CPaintDC dc(this);
}

void CWnd::OnTimer(std::uintptr_t nIDEvent)
{
    platform.DefWindowProc(WindowMessage::Timer, nIDEvent);
}

bool CWnd::OnEraseBkgnd(CDC* /*pDC*/)
{
    return platform.DefWindowProc(WindowMessage::EraseBkgnd, 0) != 0;
}

void CWnd::OnChar(unsigned nChar, unsigned /*nRepCnt*/, unsigned /*nFlags*/)
{
    platform.DefWindowProc(WindowMessage::Char, nChar);
}

void CWnd::OnDestroy()
{
    platform.DefWindowProc(WindowMessage::Destroy, 0);
}

std::uintptr_t CWnd::SetTimer(std::uintptr_t nIDEvent, unsigned nElapse)
{
    return platform.SetTimer(nIDEvent, nElapse);
}

void CWnd::Invalidate(bool bErase)
{
    platform.InvalidateRect(bErase);
}

void CWnd::InvalidateRect(const ScreenBox& box, bool bErase)
{
    platform.InvalidatePart(box, bErase);
}
