#pragma once

#include "CmdTarget.h"
#include "ProgramMode.h"

#include <memory>

class CMainFrame;
class QApplication;

// The application, window mode: checks that a window can be shown, starts
// Qt, opens the main frame and runs until it closes. Handles About and
// Exit. Start() is the program's entry; start-up faults end with one line
// on stderr and status 1.
class CZentharApp : public CCmdTarget, public CProgramMode {
public:
    // programName: what Qt is told the program is called (argv[0]).
    explicit CZentharApp(const ProgramOptions& options = ProgramOptions(),
                         const char* programName = nullptr);
    ~CZentharApp() override;

    // Makes and shows the main frame; false (with the cause on stderr) when
    // it cannot be made.
    bool InitInstance();

    bool OnCmdMsg(unsigned nID) override;
    void OnAppAbout();
    void OnAppExit();

    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }

protected:
    std::optional<int> Open() override;
    int Run() override;

private:
    // The program takes no arguments; Qt gets none to interpret either. It
    // holds on to both for as long as it runs.
    int qtArgc;
    char* qtArgv[2];
    // Qt and the frame have one owner, which never has static storage:
    // exit() must leave both alone. The frame goes first.
    std::unique_ptr<QApplication> application;
    std::unique_ptr<CMainFrame> m_pMainWnd;
};
