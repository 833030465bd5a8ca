#pragma once

#include "CmdTarget.h"

#include <memory>
#include <optional>
#include <string>

class CFrameRateText;
class CMainFrame;
class QApplication;

// The application: checks that a window can be shown, starts Qt, opens the
// main frame and runs until it closes. Handles About and Exit.
class CZentharApp : public CCmdTarget {
public:
    CZentharApp();
    ~CZentharApp() override;

    // The program's entry: the exit status. Start-up faults end with one
    // line on stderr and status 1.
    int Run(int argc, char** argv);

    // Whether InitInstance shows the frame full screen.
    void StartFullScreen(bool on) { startFullScreen = on; }

    // Makes and shows the main frame; false (with the cause on stderr) when
    // it cannot be made.
    bool InitInstance();

    bool OnCmdMsg(unsigned nID) override;
    void OnAppAbout();
    void OnAppExit();

    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }
    // The message panel shows from the first frame (--message).
    void SetShowMessage(bool show) { showMessage = show; }
    // The view's timer period in ms (--delay); none: the view's own.
    void SetFramePeriod(std::optional<unsigned> period) { framePeriod = period; }
    // The frame rate shows over the scene (--fps).
    void SetShowFrameRate(bool show) { showFrameRate = show; }

private:
    // Qt and the frame have one owner, which never has static storage:
    // exit() must leave both alone. The frame goes first.
    std::unique_ptr<QApplication> application;
    std::unique_ptr<CMainFrame> m_pMainWnd;
    bool showMessage = false;
    bool startFullScreen = false;
    std::optional<unsigned> framePeriod;
    bool showFrameRate = false;
    // Made before Qt starts, so that a missing font ends the program early;
    // handed to the view once it exists.
    std::unique_ptr<CFrameRateText> frameRate;
};

// One line on stderr naming the program and the cause.
void ReportStartupFault(const std::string& cause);
