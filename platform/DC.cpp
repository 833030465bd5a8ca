/*
 * Wraps a device context handle from the platform: palette calls are forwarded with it, and the
 * client and paint variants acquire it when constructed and release it when destroyed.
 */
#include "DC.h"

#include "Wnd.h"

CDC::CDC(CPlatform& platform, HDC hDC) : platform(platform), hDC(hDC) {}

HPALETTE CDC::SelectPalette(HPALETTE hPalette, bool bForceBackground)
{
    return platform.SelectPalette(hDC, hPalette, bForceBackground);
}

unsigned CDC::RealizePalette()
{
    return platform.RealizePalette(hDC);
}

CClientDC::CClientDC(CWnd* pWnd) : CDC(pWnd->Platform(), pWnd->Platform().GetDC()) {}

CClientDC::~CClientDC()
{
    platform.ReleaseDC(hDC);
}

CPaintDC::CPaintDC(CWnd* pWnd) : CDC(pWnd->Platform(), pWnd->Platform().BeginPaint()) {}

CPaintDC::~CPaintDC()
{
    platform.EndPaint(hDC);
}
