/*
 * Builds the main window and routes its commands. LoadFrame sets title, icon, menu and shortcuts,
 * then OnCreate makes the view, its optional edge, the status bar and, last, the full-screen
 * helper that works on all of them. Menu items and shortcuts both end in OnCommand with a resource
 * id, which OnCmdMsg offers to each handler in turn. The view's window is destroyed on an accepted
 * close, or else in the destructor.
 */
#include "MainFrm.h"

#include "FrameResources.h"
#include "FrameTrace.h"
#include "FullScreen.h"
#include "ProgramIcon.h"
#include "Resources.h"
#include "StatusBar.h"
#include "StringTable.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The order here is the pane order: the separator stands first, so pane 0 is the message pane.
const unsigned kIndicators[] = {
    ID_SEPARATOR, // status line indicator
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

QString ResourceText(unsigned id)
{
    return QString::fromStdString(LoadResourceString(id));
}

} // namespace

// Members are built in the order they are declared, so viewPlatform exists by the time m_wndView
// is given it.
CMainFrame::CMainFrame(CCmdTarget* app) : app(app), m_wndView(viewPlatform) {}

CMainFrame::~CMainFrame()
{
    // Normally done when the frame closed; the view's window must be gone
    // (and its context with it) before the view object deletes its scene.
    m_wndView.DestroyWindow();
}

bool CMainFrame::LoadFrame()
{
    setWindowTitle(ResourceText(IDR_MAINFRAME));
    setWindowIcon(WindowIcon());
    CreateMenu();
    CreateAccelerators();
    return OnCreate() != -1;
}

int CMainFrame::OnCreate()
{
    if (!m_wndView.Create(WS_CHILD | WS_VISIBLE | WS_BORDER)) {
        FRAME_TRACE("Failed to create view window\n");
        failure = Failure::View;
        viewError = viewPlatform.GetLastError();
        return -1;
    }

    QWidget* view = viewPlatform.Widget();
    QFrame* edge = nullptr;
    if (viewPlatform.HasClientEdge()) {
        edge = new QFrame;
        edge->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // A margin of one frame width on each side replaces the style's default layout margins.
        auto* layout = new QVBoxLayout(edge);
        layout->setContentsMargins(edge->frameWidth(), edge->frameWidth(), edge->frameWidth(),
                                   edge->frameWidth());
        layout->addWidget(view);
        setCentralWidget(edge);
    } else {
        setCentralWidget(view);
    }
    view->setFocus();

    // The bar is a child of the frame from the start, so the frame deletes it even when the
    // indicators fail and setStatusBar is never reached.
    m_wndStatusBar = new CStatusBar(this);
    m_wndStatusBar->setObjectName(QStringLiteral("statusBar%1").arg(AFX_IDW_STATUS_BAR));
    if (!m_wndStatusBar->SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(unsigned))) {
        FRAME_TRACE("Failed to create status bar\n");
        failure = Failure::StatusBar;
        return -1;
    }
    setStatusBar(m_wndStatusBar);
    // edge is null here when the platform has no client edge. Until this line fullScreen is null
    // too, which changeEvent has to allow for.
    fullScreen = new CFullScreen(this, m_wndStatusBar, edge, view);
    return 0;
}

void CMainFrame::CreateMenu()
{
    for (const PopupResource& popup : MainMenuResource()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.text));
        // Only the popup's title is disabled. The accelerators of its commands still work, being
        // separate QShortcut objects.
        menu->menuAction()->setEnabled(!popup.grayed);
        for (const MenuItemResource& item : popup.items) {
            if (item.text == nullptr) {
                menu->addSeparator();
                continue;
            }
            // Qt draws the text after a tab in the shortcut column but binds no key to it. Giving
            // the action a real shortcut as well would make the key ambiguous with the one from
            // CreateAccelerators.
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setStatusTip(QString::fromStdString(CommandPrompt(item.id)));
            const unsigned id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
    }
}

void CMainFrame::CreateAccelerators()
{
    for (const AcceleratorResource& accelerator : MainAcceleratorResource()) {
        auto* shortcut = new QShortcut(QKeySequence(accelerator.keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        const unsigned id = accelerator.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
    }
}

void CMainFrame::OnCommand(unsigned nID)
{
    OnCmdMsg(nID);
}

// Stops at the first handler that takes the command; false means that none did.
bool CMainFrame::OnCmdMsg(unsigned nID)
{
    // The view gets the first chance, then the frame, then the application.
    if (m_wndView.OnCmdMsg(nID))
        return true;
    if (nID == ID_VIEW_STATUS_BAR) {
        OnBarCheck();
        return true;
    }
    return app != nullptr && app->OnCmdMsg(nID);
}

void CMainFrame::OnBarCheck()
{
    if (m_wndStatusBar != nullptr)
        m_wndStatusBar->setVisible(!m_wndStatusBar->isVisible());
}

void CMainFrame::OnSetFocus()
{
    if (QWidget* view = viewPlatform.Widget())
        view->setFocus(Qt::ActiveWindowFocusReason);
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The frame keeps no focus of its own: typed characters belong to the view.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnSetFocus();
    // The window state can change before OnCreate has made the helper.
    if (event->type() == QEvent::WindowStateChange && fullScreen != nullptr)
        fullScreen->WindowStateChanged();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The base class decides first: a refused close must leave the view working. After an accepted
    // one the destructor calls DestroyWindow a second time.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        m_wndView.DestroyWindow();
}
