/*
 * Runs the program's framed window. LoadFrame creates it, and while CreateWindowExA is still
 * running FrameProc ties the handle to the object and WM_CREATE builds the view, the status bar
 * and the indicator timer. From then on FrameProc hands messages to Procedure, which lays out the
 * children, routes commands and leaves the rest to DefWindowProcA. FullScreenKey and
 * TakeAccelerator take a queued message instead and say whether they used it. Entering full screen
 * saves the placement that leaving puts back, and destroying the window posts the quit message.
 */
#include "MainFrame.h"

#include "AboutBox.h"
#include "ClientEdge.h"
#include "FrameTrace.h"
#include "ResourceIds.h"
#include "Win32Ids.h"

#include <string>

namespace {

const char kFrameClass[] = "ZentharFrame";
constexpr UINT_PTR kIndicatorTimer = 1;
// Lock keys change outside the program; nothing tells us, so we look.
constexpr UINT kIndicatorPeriod = 200;

const unsigned kIndicators[] = {
    ID_SEPARATOR, // status line indicator
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

std::string ResourceString(unsigned id)
{
    char text[256];
    // LoadStringA gives 0 for an id with no string, which becomes an empty result; a text longer
    // than 255 characters is cut to fit.
    const int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof(text));
    return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object's address travels as the last argument of CreateWindowExA and is kept in the
    // window itself, so later messages can find it.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* frame = reinterpret_cast<CMainFrame*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // A few messages, WM_GETMINMAXINFO among them, arrive before WM_NCCREATE, when there is no
    // object to ask yet.
    if (frame == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // Known before CreateWindowEx returns: WM_CREATE makes the children.
    frame->Attach(hwnd);
    return frame->Procedure(message, wParam, lParam);
}

bool RegisterFrameClass()
{
    // Registering the same class name twice in a process fails, so a class already there counts as
    // success.
    WNDCLASSA existing;
    if (GetClassInfoA(GetModuleHandleA(nullptr), kFrameClass, &existing))
        return true;
    // No class style, cursor, background brush or icon.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = FrameProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kFrameClass;
    return RegisterClassA(&windowClass) != 0;
}

} // namespace

CMainFrame::CMainFrame(CViewSetup& views) : views(views) {}

CMainFrame::~CMainFrame()
{
    // The view goes while its parent still exists; destroying the frame first would take the child
    // window along with it.
    view.Destroy();
    // The user may have closed the window already, leaving only a stale handle. If it still
    // exists, WM_DESTROY reaches Procedure from here, so the members must still be alive.
    if (frame != nullptr && IsWindow(frame))
        DestroyWindow(frame);
    // Detached while full screen, the menu is no window's to destroy.
    if (menu != nullptr && IsMenu(menu))
        DestroyMenu(menu);
}

bool CMainFrame::LoadFrame()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterFrameClass()) {
        failure = "the main window's class cannot be registered";
        return false;
    }
    menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    const std::string title = ResourceString(IDR_MAINFRAME);
    // A size of its own, as on Linux: two thirds of a 4K screen would cost
    // tens of MiB of buffers for nothing.
    RECT bounds{0, 0, 640, 480};
    // Grows the client area to the outer size, menu bar included. left and top become negative,
    // which is why the width and height below are differences and not right and bottom.
    AdjustWindowRect(&bounds, WS_OVERLAPPEDWINDOW, TRUE);
    HWND made = CreateWindowExA(0, kFrameClass, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, bounds.right - bounds.left,
                                bounds.bottom - bounds.top, nullptr, menu, instance, this);
    if (made == nullptr) {
        // When OnCreate returns -1, CreateWindowExA gives null with the precise cause already in
        // failure; the general text is only for the other cases.
        if (failure.empty())
            failure = "the main window cannot be created";
        // FrameProc has already attached a handle, and that window no longer exists.
        frame = nullptr;
        return false;
    }
    frame = made;
    return true;
}

void CMainFrame::Show(bool startFullScreen)
{
    // Done before the window is first shown, so that it does not appear framed and then jump.
    if (startFullScreen)
        EnterFullScreen();
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    view.Show();
}

void CMainFrame::Close()
{
    if (frame != nullptr && IsWindow(frame))
        DestroyWindow(frame);
}

int CMainFrame::OnCreate()
{
    if (!view.Create(frame, AFX_IDW_PANE_FIRST, WS_CHILD | WS_VISIBLE | WS_BORDER, views)) {
        FRAME_TRACE("Failed to create view window\n");
        // Kept for LoadFrame's caller, since -1 can only tell Windows to give up the window.
        failure = view.FailureCause();
        return -1;
    }
    if (!statusBar.Create(frame, AFX_IDW_STATUS_BAR, kIndicators,
                          sizeof(kIndicators) / sizeof(kIndicators[0]))) {
        FRAME_TRACE("Failed to create status bar\n");
        failure = "the status bar cannot be created";
        return -1;
    }
    SetTimer(frame, kIndicatorTimer, kIndicatorPeriod, nullptr);
    return 0;
}

void CMainFrame::Layout()
{
    RECT client{};
    GetClientRect(frame, &client);
    // The bar comes first because the pane gets what it leaves: with a client height of 480 and a
    // bar of 20, the pane is 460 high.
    const int barHeight = statusBar.Layout();
    if (HWND pane = static_cast<HWND>(view.Handle()))
        MoveWindow(pane, 0, 0, client.right, client.bottom - barHeight, TRUE);
}

LRESULT CMainFrame::Procedure(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_SIZE:
        Layout();
        return 0;
    case WM_SETFOCUS:
        // The frame keeps no focus of its own: typed characters belong to
        // the view.
        if (HWND pane = static_cast<HWND>(view.Handle()))
            SetFocus(pane);
        return 0;
    case WM_COMMAND:
        // lParam is 0 for menu items and accelerators; a control would put its window handle
        // there.
        if (lParam == 0)
            OnCommand(LOWORD(wParam));
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(wParam, lParam);
        return 0;
    case WM_TIMER:
        if (wParam == kIndicatorTimer)
            statusBar.UpdateIndicators();
        return 0;
    case WM_SYSCOMMAND:
        // Wine's DefWindowProc opens the menu bar when Alt goes up after a
        // key it did not see itself, and the accelerator took that key.
        if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0 && altChordTaken) {
            // Only one menu opening is swallowed. The next press of Alt alone opens the menu bar
            // as usual.
            altChordTaken = false;
            return 0;
        }
        break;
    case WM_DESTROY:
        KillTimer(frame, kIndicatorTimer);
        // A parent gets WM_DESTROY before its children do, so the view can still take itself down
        // in order here.
        view.Destroy();
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(frame, message, wParam, lParam);
}

void CMainFrame::OnCommand(unsigned id)
{
    // The view gets the first chance, then the frame, then the application.
    if (view.OnCmdMsg(id))
        return;
    switch (id) {
    case ID_VIEW_STATUS_BAR:
        // The bar's own visibility is the only state kept, and Layout must follow so that the pane
        // takes or gives up the space.
        ShowWindow(statusBar.Handle(), IsWindowVisible(statusBar.Handle()) ? SW_HIDE : SW_SHOW);
        Layout();
        break;
    case ID_APP_ABOUT:
        RunAboutBox(frame);
        break;
    case ID_APP_EXIT:
        // Posted, so this command finishes first; the default handling of WM_CLOSE then destroys
        // the window and WM_DESTROY ends the loop.
        PostMessageA(frame, WM_CLOSE, 0, 0);
        break;
    default:
        // Undo, Cut, Copy, Paste, Next Pane, Previous Pane: no handler.
        break;
    }
}

void CMainFrame::OnMenuSelect(WPARAM wParam, LPARAM lParam)
{
    const UINT flags = HIWORD(wParam);
    // This pair of values means that the menu has closed.
    if (flags == 0xFFFF && lParam == 0) {
        statusBar.SetMessage(std::string());
        return;
    }
    // For a submenu the low word is a position in the menu and not a command id, so looking it up
    // would give some unrelated string.
    if ((flags & (MF_POPUP | MF_SEPARATOR)) != 0) {
        statusBar.SetMessage(std::string());
        return;
    }
    const std::string text = ResourceString(LOWORD(wParam));
    // Only the part before the line break is shown: "Quit\nExit" gives "Quit". With no break, find
    // gives npos and the whole text is kept.
    statusBar.SetMessage(text.substr(0, text.find('\n')));
}

bool CMainFrame::TakeAccelerator(MSG& message)
{
    // A fresh press of Alt starts a new chord. This has to come before the translation, which may
    // set the flag again for the same message.
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_MENU)
        altChordTaken = false;
    if (accelerators == nullptr || !TranslateAcceleratorA(frame, accelerators, &message))
        return false;
    // Keys pressed with Alt held arrive as WM_SYSKEYDOWN; a Ctrl chord arrives as WM_KEYDOWN and
    // leaves the flag alone.
    if (message.message == WM_SYSKEYDOWN)
        altChordTaken = true;
    return true;
}

bool CMainFrame::FullScreenKey(const MSG& message)
{
    // The view normally has the focus, so the key is usually addressed to a child and not to the
    // frame. Keys for other windows, such as a dialog, are left alone.
    if (message.message != WM_KEYDOWN || (message.hwnd != frame && !IsChild(frame, message.hwnd)))
        return false;
    if (message.wParam == VK_F11) {
        if (fullScreen)
            LeaveFullScreen();
        else
            EnterFullScreen();
        return true;
    }
    // Outside full screen Esc is not taken and goes on to its usual receiver.
    if (message.wParam == VK_ESCAPE && fullScreen) {
        LeaveFullScreen();
        return true;
    }
    return false;
}

void CMainFrame::EnterFullScreen()
{
    if (fullScreen)
        return;
    fullScreen = true;
    // Windows requires the length to be set. The placement is read before any change below, since
    // it is what LeaveFullScreen restores.
    placement.length = sizeof(placement);
    GetWindowPlacement(frame, &placement);
    statusWasShown = IsWindowVisible(statusBar.Handle()) != FALSE;
    ShowWindow(statusBar.Handle(), SW_HIDE);
    // This only detaches the menu; the handle stays in the menu member for LeaveFullScreen to
    // attach again.
    SetMenu(frame, nullptr);
    SetClientEdge(static_cast<HWND>(view.Handle()), false);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoA(MonitorFromWindow(frame, MONITOR_DEFAULTTONEAREST), &monitor);
    SetWindowLongPtrA(frame, GWL_STYLE,
                      (GetWindowLongPtrA(frame, GWL_STYLE) & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
    // rcMonitor is the whole monitor, where rcWork would leave out the taskbar.
    const RECT& screen = monitor.rcMonitor;
    SetWindowPos(frame, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                 screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    Layout();
}

void CMainFrame::LeaveFullScreen()
{
    if (!fullScreen)
        return;
    fullScreen = false;
    // The frame styles return before the placement, so that the restored rectangle again belongs
    // to a framed window.
    SetWindowLongPtrA(frame, GWL_STYLE,
                      (GetWindowLongPtrA(frame, GWL_STYLE) & ~WS_POPUP) | WS_OVERLAPPEDWINDOW);
    SetMenu(frame, menu);
    if (statusWasShown)
        ShowWindow(statusBar.Handle(), SW_SHOW);
    SetClientEdge(static_cast<HWND>(view.Handle()), true);
    SetWindowPlacement(frame, &placement);
    // Nothing moves here; the call makes Windows apply the changed styles to the frame.
    SetWindowPos(frame, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    Layout();
}
