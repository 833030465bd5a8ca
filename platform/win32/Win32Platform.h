#pragma once

#include "PlatformCore.h"
#include "Win32ViewWindow.h"

#include <cstdint>
#include <vector>

// CPlatform on Win32: the view's window is a real child window, its timer
// SetTimer's, its paints WM_PAINT's over the region Windows keeps, its
// frames drawn off-screen as on every window system and put on the window
// through GDI. Windows' own message loop delivers everything.
class CWin32Platform : public CPlatformCore, private CWin32WindowEvents {
public:
    CWin32Platform();
    ~CWin32Platform() override;

    // Where the next window goes: a child of parent (an HWND) with that id.
    void SetParent(void* parent, int childId);
    // The view's HWND, or null.
    void* WindowHandle() const { return window.Handle(); }
    // What the window's first showing brings: its size, then a whole paint.
    void Show() { WindowOpened(); }

protected:
    bool OpenWindow(const WNDCLASSDESC& wndClass, const CREATESTRUCT& cs) override;
    void CloseWindow() override;
    bool WindowAlive() const override { return window.Alive(); }
    PixelSize WindowSize() const override;
    bool WindowShown() const override { return window.Shown(); }
    bool StartTimer(std::uintptr_t id, unsigned period) override;
    void RequestPaint(const ScreenBox* part) override { window.Invalidate(part); }
    bool Painting() const override { return window.Painting(); }
    bool PaintParts(std::vector<ScreenBox>* parts) const override
    {
        return window.PaintParts(parts);
    }
    void Present(const CFramebuffer& back, const ScreenBox& shown,
                 const std::vector<ScreenBox>* parts) override
    {
        window.Present(back, shown, parts);
    }

private:
    void Resized() override { WindowResized(); }
    void Paint() override { WindowPaint(); }
    void Timer(std::uintptr_t id) override { WindowTimer(id); }
    void Character(unsigned code, unsigned scanCode) override { WindowCharacter(code, scanCode); }

    CWin32ViewWindow window;
    void* parent = nullptr;
    int childId = 0;
};
