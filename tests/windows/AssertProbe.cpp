// zenthar-assert-probe.exe: the fatal assertion fired from inside a window's
// timer handler in a Windows GUI program routed as the programs route their
// standard error: its one line must come out and the status be 1.
#include "TraceRoute.h"
#include "WindowsApi.h"
#include "tracing/FatalAssert.h"

namespace {

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
        FatalAssertion("AssertProbe.cpp", 42);
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int main()
{
    RouteStandardError();
    WNDCLASSA probeClass{};
    probeClass.lpfnWndProc = ProbeProc;
    probeClass.hInstance = GetModuleHandleA(nullptr);
    probeClass.lpszClassName = "ZentharAssertProbe";
    RegisterClassA(&probeClass);
    HWND window = CreateWindowExA(0, probeClass.lpszClassName, "probe", WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, probeClass.hInstance, nullptr);
    SetTimer(window, 1, 10, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
