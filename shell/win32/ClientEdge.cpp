/*
 * Flips the extended style bit and then asks for SWP_FRAMECHANGED, without which Windows keeps
 * using the old frame measurements.
 */
#include "ClientEdge.h"

void SetClientEdge(HWND window, bool shown)
{
    if (window == nullptr)
        return;
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
    SetWindowLongPtrA(window, GWL_EXSTYLE,
                      shown ? style | WS_EX_CLIENTEDGE : style & ~WS_EX_CLIENTEDGE);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
