#pragma once

#include "CmdTarget.h"
#include "Platform.h"

#include <cstdint>

class CDC;

// A window driven by a CPlatform. The platform calls the On... handlers as
// its window system delivers the events; the base versions are the default
// handling, which a derived window passes events on to.
class CWnd : public CCmdTarget {
public:
    explicit CWnd(CPlatform& platform);
    ~CWnd() override;

    // Prepares, makes the window and runs OnCreate; on -1 the window is
    // destroyed again (OnDestroy runs) and Create fails.
    bool Create(std::uint32_t dwStyle);
    // Runs OnDestroy and removes the window. Nothing happens without one.
    void DestroyWindow();
    bool HasWindow() const { return platform.HasWindowHandle(); }

    virtual bool PreCreateWindow(CREATESTRUCT& cs);

    virtual int OnCreate();
    virtual void OnSize(unsigned nType, int cx, int cy);
    virtual void OnPaint();
    virtual void OnTimer(std::uintptr_t nIDEvent);
    virtual bool OnEraseBkgnd(CDC* pDC);
    virtual void OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags);
    virtual void OnDestroy();

    CPlatform& Platform() const { return platform; }

protected:
    std::uintptr_t SetTimer(std::uintptr_t nIDEvent, unsigned nElapse);
    void Invalidate(bool bErase = true);
    void InvalidateRect(const ScreenBox& box, bool bErase = true);

private:
    CPlatform& platform;
};
