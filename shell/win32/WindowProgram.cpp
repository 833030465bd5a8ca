// zenthar.exe: the window program on Windows.
#include "CommandLine.h"
#include "MainFrame.h"
#include "ProgramFault.h"
#include "TraceRoute.h"
#include "WindowsApi.h"
#include "WindowsOptions.h"

#include <optional>

int main(int argc, char** argv)
{
    RouteStandardError();
    ProgramOptions options;
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv, &options))
        return *answered;
    if (const std::optional<int> refused = RefuseForWindows(options))
        return *refused;

    CMainFrame frame(options);
    if (!frame.LoadFrame())
        return ProgramFault(1, frame.Failure());
    frame.Show(options.fullScreen);

    MSG message;
    BOOL got;
    while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return ProgramFault(1, "the message loop failed");
        if (frame.FullScreenKey(message))
            continue;
        if (frame.TakeAccelerator(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
