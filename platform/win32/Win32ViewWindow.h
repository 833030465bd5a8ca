#pragma once

#include "ScreenBox.h"

#include <cstdint>
#include <vector>

class CFramebuffer;

// What a view window's procedure hands on, as Windows delivers it.
class CWin32WindowEvents {
public:
    virtual void Resized() = 0;
    // One WM_PAINT, between BeginPaint and EndPaint.
    virtual void Paint() = 0;
    virtual void Timer(std::uintptr_t id) = 0;
    virtual void Character(unsigned code, unsigned scanCode) = 0;

protected:
    ~CWin32WindowEvents() = default;
};

// One real Win32 child window for the view, kept apart from the window
// code's own records: windows.h's names (HDC, RECT, WS_CHILD) are the window
// code's too. Styles and class styles are Windows' own numbers. Finished
// frames go on it through GDI (SetDIBitsToDevice): OpenGL drawn straight
// into a child window does not show everywhere (Wine).
class CWin32ViewWindow {
public:
    explicit CWin32ViewWindow(CWin32WindowEvents& events);
    ~CWin32ViewWindow();
    CWin32ViewWindow(const CWin32ViewWindow&) = delete;
    CWin32ViewWindow& operator=(const CWin32ViewWindow&) = delete;

    // A child of parent (an HWND) with that id.
    bool Create(void* parent, int childId, std::uint32_t style, std::uint32_t exStyle,
                std::uint32_t classStyle, bool arrowCursor);
    void Destroy();
    // The HWND, or null.
    void* Handle() const { return handle; }
    bool Alive() const;
    int Width() const;
    int Height() const;
    // Visible, and its top-level window not minimised.
    bool Shown() const;

    bool StartTimer(std::uintptr_t id, unsigned period);
    // Adds part (or the whole window) to what the next WM_PAINT covers.
    void Invalidate(const ScreenBox* part);
    bool Painting() const { return paintDC != nullptr; }
    // The paint under way's region; false when it is the whole window.
    bool PaintParts(std::vector<ScreenBox>* parts) const;
    // Puts the back buffer's part shown (whole) or only parts of it on the
    // window.
    void Present(const CFramebuffer& back, const ScreenBox& shown,
                 const std::vector<ScreenBox>* parts);

    // The window procedure's side.
    long long Procedure(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

private:
    void PaintMessage();
    void Blit(const CFramebuffer& back, const ScreenBox& box);

    CWin32WindowEvents& events;
    void* handle = nullptr;
    void* paintDC = nullptr;
    bool paintWhole = true;
    std::vector<ScreenBox> paintParts;
    std::vector<std::uint32_t> staging;
};
