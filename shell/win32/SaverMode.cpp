/*
 * Shows the scene as a screensaver, either in one topmost window per monitor or inside a pane
 * given by its handle. Open checks the pane, and Run picks the variant by whether the handle is
 * null. Both put a CViewHost in each parent through AddView and then stay in the host loop until
 * the message source is told to end: by input in full screen, by a polling timer when the preview
 * window is gone. The destructor takes down the views and then the screens.
 */
#include "SaverMode.h"

#include "ClientEdge.h"
#include "HostLoop.h"
#include "Win32MessageSource.h"
#include "Win32Waiter.h"
#include "tracing/ProgramFault.h"

#include <cstdlib>
#include <string>

namespace {

const char kScreenClass[] = "ZentharSaverScreen";
constexpr unsigned kPreviewPoll = 200;

bool RegisterScreenClass()
{
    WNDCLASSA existing;
    if (GetClassInfoA(GetModuleHandleA(nullptr), kScreenClass, &existing))
        return true;
    WNDCLASSA screenClass{};
    screenClass.lpfnWndProc = DefWindowProcA;
    screenClass.hInstance = GetModuleHandleA(nullptr);
    // The black brush paints the screen until the view covers it.
    screenClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    screenClass.lpszClassName = kScreenClass;
    return RegisterClassA(&screenClass) != 0;
}

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list)
{
    reinterpret_cast<std::vector<RECT>*>(list)->push_back(*rect);
    // TRUE asks for the next monitor; FALSE would stop the enumeration.
    return TRUE;
}

} // namespace

// true asks for several views in one process, because full screen makes one for each monitor.
CSaverMode::CSaverMode(const ProgramOptions& options, HWND preview)
    : CProgramMode(options, true), preview(preview), loop(std::make_unique<CWin32Waiter>())
{
}

CSaverMode::~CSaverMode()
{
    // The views' windows (and contexts) go before their parents.
    views.clear();
    for (HWND screen : screens)
        DestroyWindow(screen);
}

std::optional<int> CSaverMode::Open()
{
    if (preview != nullptr && !IsWindow(preview))
        return ProgramFault(1, "the preview window " +
                                   std::to_string(reinterpret_cast<std::uintptr_t>(preview)) +
                                   " does not exist");
    return std::nullopt;
}

int CSaverMode::Run()
{
    return preview != nullptr ? RunPreview() : RunFullScreen();
}

bool CSaverMode::AddView(HWND parent)
{
    auto view = std::make_unique<CViewHost>();
    if (!view->Create(parent, 1, WS_CHILD | WS_VISIBLE, Views())) {
        ProgramFault(1, view->FailureCause());
        return false;
    }
    // The edge goes before the view is measured, as FillParent compares client areas. With a 2
    // pixel edge a view filling a 152 by 112 pane would have a client area of 148 by 108, never
    // match, and be moved on every poll.
    SetClientEdge(static_cast<HWND>(view->Handle()), false);
    FillParent(*view);
    view->Show();
    views.push_back(std::move(view));
    return true;
}

void CSaverMode::FillParent(CViewHost& view)
{
    HWND window = static_cast<HWND>(view.Handle());
    RECT client{};
    GetClientRect(GetParent(window), &client);
    RECT now{};
    GetClientRect(window, &now);
    // The preview timer calls this repeatedly, so an unchanged size must not cause a move and a
    // repaint.
    if (now.right != client.right || now.bottom != client.bottom)
        MoveWindow(window, 0, 0, client.right, client.bottom, TRUE);
}

int CSaverMode::RunFullScreen()
{
    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty() || !RegisterScreenClass())
        return ProgramFault(1, "there is no monitor to show the scene on");
    for (const RECT& monitor : monitors) {
        HWND screen = CreateWindowExA(WS_EX_TOPMOST, kScreenClass, "Zenthar", WS_POPUP | WS_VISIBLE,
                                      monitor.left, monitor.top, monitor.right - monitor.left,
                                      monitor.bottom - monitor.top, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        if (screen == nullptr)
            return ProgramFault(1, "the full-screen window cannot be created");
        // Recorded before the view is made, so that the destructor also destroys this window when
        // AddView fails.
        screens.push_back(screen);
        if (!AddView(screen))
            return 1;
    }
    SetForegroundWindow(screens.front());
    SetFocus(static_cast<HWND>(views.front()->Handle()));
    // ShowCursor keeps a counter, so this call needs its counterpart after the loop.
    ShowCursor(FALSE);

    // The reference point for the pointer's movement, in screen coordinates.
    POINT start{};
    GetCursorPos(&start);
    // The filter has to end the very source it is passed to, which does not exist yet; the pointer
    // is filled in before the loop can call the filter.
    CWin32MessageSource* ending = nullptr;
    CWin32MessageSource source([&ending, start](MSG& message) {
        if (!EndsFullScreen(message, start))
            return false;
        ending->End(HostEnd::Touched);
        return true;
    });
    ending = &source;
    const HostEnd end = loop.Run(source);
    ShowCursor(TRUE);
    return end == HostEnd::WaitFailed ? ProgramFault(1, "waiting for messages failed") : 0;
}

bool CSaverMode::EndsFullScreen(const MSG& message, const POINT& start)
{
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_MOUSEWHEEL:
        return true;
    case WM_MOUSEMOVE: {
        // Windows also sends WM_MOUSEMOVE when the pointer has not moved, for example when a
        // window appears under it, so the distance decides. Each axis counts alone: from x 400,
        // 410 goes on and 411 ends the run.
        POINT now{};
        GetCursorPos(&now);
        return std::abs(now.x - start.x) > kPointerSlack ||
               std::abs(now.y - start.y) > kPointerSlack;
    }
    default:
        return false;
    }
}

int CSaverMode::RunPreview()
{
    // AddView has already written the fault line, so only the status is left to give.
    if (!AddView(preview))
        return 1;
    CWin32MessageSource source;
    // The pane's owner destroys it (and our view with it) when the preview
    // is no longer wanted; its size is another process's, so we look.
    loop.Timers().Start(this, 1, kPreviewPoll, [this, &source] {
        if (!IsWindow(preview) || !IsWindow(static_cast<HWND>(views.front()->Handle())))
            source.End(HostEnd::WindowGone);
        else
            FillParent(*views.front());
    });
    const HostEnd end = loop.Run(source);
    // The callback holds a reference to the local source, so the timer must not outlive this
    // method.
    loop.Timers().Stop(this);
    return end == HostEnd::WaitFailed ? ProgramFault(1, "waiting for messages failed") : 0;
}
