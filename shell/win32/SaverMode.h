#pragma once

#include "HostLoop.h"
#include "ProgramMode.h"
#include "ViewHost.h"
#include "WindowsApi.h"

#include <memory>
#include <vector>

// The screensaver's two runs as modes of the shared start-up: full screen,
// the scene alone on every monitor until a key, a button or a pointer move
// of more than a few pixels; or in a preview pane another program made,
// following its size until it goes.
class CSaverMode : public CProgramMode {
public:
    // preview: the pane's handle; null for full screen.
    CSaverMode(const ProgramOptions& options, HWND preview);
    ~CSaverMode() override;

    // How far the pointer may move before it ends a full-screen run.
    static constexpr int kPointerSlack = 10;

protected:
    std::optional<int> Open() override;
    int Run() override;

private:
    int RunFullScreen();
    int RunPreview();
    // The view filling parent's client area; false with its line written.
    bool AddView(HWND parent);
    void FillParent(CViewHost& view);
    static bool EndsFullScreen(const MSG& message, const POINT& start);

    HWND preview;
    CHostLoop loop;
    std::vector<HWND> screens;
    std::vector<std::unique_ptr<CViewHost>> views;
    int status = 0;
};
