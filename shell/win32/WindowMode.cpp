#include "WindowMode.h"

#include "MainFrame.h"
#include "WindowsApi.h"
#include "tracing/ProgramFault.h"

CWindowMode::CWindowMode(const ProgramOptions& options) : CProgramMode(options, false) {}

int CWindowMode::Run()
{
    CMainFrame frame(Views());
    if (!frame.LoadFrame())
        return ProgramFault(1, frame.Failure());
    frame.Show(Options().fullScreen);

    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return ProgramFault(1, "the message loop failed");
        if (frame.FullScreenKey(message) || frame.TakeAccelerator(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
