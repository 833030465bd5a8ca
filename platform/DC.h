#pragma once

#include "Platform.h"

class CWnd;

// A device context of a window, lent by whoever made this object: nothing is
// given back when it goes. The derived classes get theirs for their own
// lifetime and give it back on every way out of the scope that holds them.
class CDC {
public:
    CDC(CPlatform& platform, HDC hDC);
    ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return hDC; }
    CPlatform& Platform() const { return platform; }

    HPALETTE SelectPalette(HPALETTE hPalette, bool bForceBackground);
    unsigned RealizePalette();

protected:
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
