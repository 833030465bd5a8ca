#pragma once

#include "Platform.h"

class CWnd;

// A device context of a window. The derived classes get it for their own
// lifetime and give it back on every way out of the scope that holds them.
class CDC {
public:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return hDC; }
    CPlatform& Platform() const { return platform; }

    HPALETTE SelectPalette(HPALETTE hPalette, bool bForceBackground);
    unsigned RealizePalette();

protected:
    CDC(CPlatform& platform, HDC hDC);
    ~CDC() = default;

    CPlatform& platform;
    HDC hDC;
};

// The window's device context outside painting.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC();
};

// The device context of one paint.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
};
