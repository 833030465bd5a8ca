#pragma once

#include "StatusPanes.h"
#include "ViewHost.h"
#include "WindowsApi.h"

#include <string>

class CViewSetup;

// The main window: menu 128, the view as its only pane, the status bar
// along the bottom; F11 toggles full screen and Esc leaves it. Commands go
// to the view first, then the frame, then the application's two (About,
// Exit).
class CMainFrame {
public:
    explicit CMainFrame(CViewSetup& views);
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Makes the frame from its resources, the view and the status bar in it;
    // false, with the cause for the user in Failure, when any cannot be made.
    bool LoadFrame();
    const std::string& Failure() const { return failure; }
    HWND Handle() const { return frame; }
    void Attach(HWND hwnd) { frame = hwnd; }
    void Show(bool fullScreen);
    // The window gone, with its view.
    void Close();
    // F11 and Esc, wherever in the frame they were pressed; true when taken.
    bool FullScreenKey(const MSG& message);
    // Accelerators 128; true when message was one.
    bool TakeAccelerator(MSG& message);

    LRESULT Procedure(UINT message, WPARAM wParam, LPARAM lParam);

private:
    int OnCreate();
    void OnCommand(unsigned id);
    void OnMenuSelect(WPARAM wParam, LPARAM lParam);
    void Layout();
    void EnterFullScreen();
    void LeaveFullScreen();

    CViewSetup& views;
    HWND frame = nullptr;
    HMENU menu = nullptr;
    HACCEL accelerators = nullptr;
    // An accelerator took the key pressed with Alt: letting go of Alt must
    // not then open the menu bar.
    bool altChordTaken = false;
    CViewHost view;
    CStatusPanes statusBar;
    std::string failure;
    bool fullScreen = false;
    WINDOWPLACEMENT placement{};
    bool statusWasShown = true;
};
