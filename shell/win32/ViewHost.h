#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CChildView;
class CViewSetup;
class CWin32Platform;

// The view and its Win32 platform for a window that holds it as its pane:
// the side of the Windows programs that speaks the window code's names,
// kept apart from windows.h's, which are the same.
class CViewHost {
public:
    CViewHost();
    ~CViewHost();
    CViewHost(const CViewHost&) = delete;
    CViewHost& operator=(const CViewHost&) = delete;

    // Makes the view, set up as the options ask, a child of parent (an
    // HWND) with that id and the window code's style; false with the cause
    // for the user in FailureCause.
    bool Create(void* parent, int childId, std::uint32_t style, CViewSetup& setup);
    const std::string& FailureCause() const { return failure; }
    // Its first showing: size and a whole paint.
    void Show();
    void Destroy();
    // The view's HWND, or null.
    void* Handle() const;
    bool OnCmdMsg(unsigned nID);

private:
    // The platform outlives the view, whose palette it deletes.
    std::unique_ptr<CWin32Platform> platform;
    std::unique_ptr<CChildView> view;
    std::string failure;
};
