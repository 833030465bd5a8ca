/*
 * Runs the main frame under the host loop and turns the way the loop ended into an exit status. A
 * window that is gone gives the quit message's code; otherwise the frame is still there and is
 * closed here first.
 */
#include "WindowMode.h"

#include "HostLoop.h"
#include "MainFrame.h"
#include "Win32MessageSource.h"
#include "Win32Waiter.h"
#include "tracing/ProgramFault.h"

#include <memory>

CWindowMode::CWindowMode(const ProgramOptions& options) : CProgramMode(options, false) {}

int CWindowMode::Run()
{
    CHostLoop loop(std::make_unique<CWin32Waiter>());
    CMainFrame frame(Views());
    if (!frame.LoadFrame())
        return ProgramFault(1, frame.Failure());
    frame.Show(Options().fullScreen);

    // The filter holds a reference to frame, so source must not outlive it. TakeAccelerator sees
    // only the messages FullScreenKey did not take.
    CWin32MessageSource source([&frame](MSG& message) {
        return frame.FullScreenKey(message) || frame.TakeAccelerator(message);
    });
    const HostEnd end = loop.Run(source);
    if (end == HostEnd::WindowGone)
        return source.QuitCode();
    // A stop request ends the program as closing its window does.
    frame.Close();
    if (end == HostEnd::WaitFailed)
        return ProgramFault(1, "waiting for messages failed");
    return 0;
}
