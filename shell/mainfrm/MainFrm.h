#pragma once

#include "ChildView.h"
#include "CmdTarget.h"
#include "QtPlatform.h"

#include <QMainWindow>

#include <cstdint>

class CFullScreen;
class CStatusBar;

// The main window: menu, accelerators, the OpenGL view as its only pane and a
// status bar. Commands go to the view first, then the frame, then app.
class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT

public:
    // Why LoadFrame failed.
    enum class Failure { None, View, StatusBar };

    explicit CMainFrame(CCmdTarget* app);
    ~CMainFrame() override;

    // Makes the frame from its resources: title, icon, menu, accelerators,
    // then the view and the status bar. False when either cannot be made;
    // nothing is shown then.
    bool LoadFrame();
    Failure GetFailure() const { return failure; }
    // The view platform's error code after the view could not be made.
    std::uint32_t GetViewError() const { return viewError; }

    bool OnCmdMsg(unsigned nID) override;
    void OnCommand(unsigned nID);

    CChildView& GetView() { return m_wndView; }
    CStatusBar* GetStatusBar() const { return m_wndStatusBar; }
    QWidget* GetViewWidget() const { return viewPlatform.Widget(); }
    // Null until the frame is loaded.
    CFullScreen* GetFullScreen() const { return fullScreen; }

protected:
    int OnCreate();
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateMenu();
    void CreateAccelerators();
    void OnSetFocus();
    void OnBarCheck();

    CCmdTarget* app;
    CStatusBar* m_wndStatusBar = nullptr;
    CFullScreen* fullScreen = nullptr;
    // The view's platform outlives the view, whose palette it deletes.
    CQtPlatform viewPlatform;
    CChildView m_wndView;
    Failure failure = Failure::None;
    std::uint32_t viewError = 0;
};
