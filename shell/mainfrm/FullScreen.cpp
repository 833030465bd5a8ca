/*
 * Switches the frame in and out of full screen and hides its menu bar, status bar and edge
 * meanwhile. Enter and Leave change just the window state and, where the window system does not do
 * full screen, the geometry. The chrome follows in WindowStateChanged, which has to be called
 * after each change of state, as this class does not watch for it. What HideChrome saves,
 * ShowChrome puts back.
 */
#include "FullScreen.h"

#include "WindowManagerCheck.h"

#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

CFullScreen::CFullScreen(QMainWindow* frame, QStatusBar* statusBar, QFrame* edge, QWidget* view,
                         std::chrono::milliseconds pointerRest)
    : QObject(frame), frame(frame), statusBar(statusBar), edge(edge), pointer(view, pointerRest)
{
    auto* toggleKey = new QShortcut(QKeySequence(Qt::Key_F11), frame);
    toggleKey->setContext(Qt::WindowShortcut);
    connect(toggleKey, &QShortcut::activated, this, &CFullScreen::Toggle);
    // Only while full screen: otherwise Esc is nobody's key and must stay free.
    leaveKey = new QShortcut(QKeySequence(Qt::Key_Escape), frame);
    leaveKey->setContext(Qt::WindowShortcut);
    leaveKey->setEnabled(false);
    connect(leaveKey, &QShortcut::activated, this, &CFullScreen::Leave);
}

void CFullScreen::Enter()
{
    if (frame->isFullScreen())
        return;
    // Read before the state changes, while it is still the size that Leave has to restore.
    const QRect normal = frame->geometry();
    // Adds one flag and keeps the others, so a maximised frame is still maximised after Leave.
    frame->setWindowState(frame->windowState() | Qt::WindowFullScreen);
    if (!WindowSystemDoesFullScreen()) {
        if (frame->screen() != nullptr) {
            placedFrom = normal;
            placedByHand = true;
            // A frame not shown yet gets its own size back when it is.
            if (frame->isVisible())
                PlaceByHand();
            else
                frame->installEventFilter(this);
        }
    }
}

void CFullScreen::PlaceByHand()
{
    // The call may come late, from the timer in eventFilter, when Leave has already run.
    if (!placedByHand || !frame->isFullScreen())
        return;
    QScreen* screen = frame->screen();
    if (screen == nullptr)
        return;
    // Through the window: the widget's own setGeometry would quietly take
    // the full-screen state away again.
    frame->windowHandle()->setGeometry(screen->geometry());
    frame->raise();
}

bool CFullScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame && event->type() == QEvent::Show) {
        // Needed for the first Show only; later ones must not place the frame again.
        frame->removeEventFilter(this);
        // The Show event comes before the window takes the frame's size.
        QTimer::singleShot(0, this, &CFullScreen::PlaceByHand);
    }
    return QObject::eventFilter(watched, event);
}

void CFullScreen::Leave()
{
    if (!frame->isFullScreen())
        return;
    frame->setWindowState(frame->windowState() & ~Qt::WindowFullScreen);
    if (placedByHand) {
        placedByHand = false;
        frame->setGeometry(placedFrom);
    }
}

void CFullScreen::Toggle()
{
    if (frame->isFullScreen())
        Leave();
    else
        Enter();
}

void CFullScreen::WindowStateChanged()
{
    if (frame->isFullScreen())
        HideChrome();
    else
        ShowChrome();
}

void CFullScreen::HideChrome()
{
    // A second pass would save the hidden bar, missing border and zero margins as the state to
    // restore.
    if (chromeHidden)
        return;
    chromeHidden = true;
    leaveKey->setEnabled(true);
    frame->menuBar()->hide();
    // Unlike isVisible, this is also right while the frame itself is not shown yet: it tells
    // whether the bar would appear with it.
    statusBarShown = statusBar != nullptr && statusBar->isVisibleTo(frame);
    if (statusBar != nullptr)
        statusBar->hide();
    if (edge != nullptr) {
        edgeStyle = edge->frameStyle();
        edge->setFrameStyle(QFrame::NoFrame);
        if (QLayout* layout = edge->layout()) {
            // Saved, then set to zero, so that the layout's content reaches the screen's edges.
            edgeMargins = layout->contentsMargins();
            layout->setContentsMargins(QMargins());
        }
    }
    pointer.Start();
}

void CFullScreen::ShowChrome()
{
    if (!chromeHidden)
        return;
    chromeHidden = false;
    leaveKey->setEnabled(false);
    pointer.Stop();
    if (edge != nullptr) {
        edge->setFrameStyle(edgeStyle);
        if (QLayout* layout = edge->layout())
            layout->setContentsMargins(edgeMargins);
    }
    // A status bar that was already hidden before full screen stays hidden.
    if (statusBar != nullptr)
        statusBar->setVisible(statusBarShown);
    frame->menuBar()->show();
}
