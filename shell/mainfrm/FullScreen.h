#pragma once

#include "PointerHider.h"

#include <QMargins>
#include <QObject>
#include <QRect>

#include <chrono>

class QFrame;
class QMainWindow;
class QShortcut;
class QStatusBar;

// Full screen for the main frame. F11 toggles it and Esc leaves it: keys of
// their own, not menu commands. However the frame gets there (these keys, the
// command line or the window manager's own key), only the view shows while it
// lasts: menu bar, status bar and the view's sunken edge are hidden and come
// back when it ends, and the pointer hides over the view while it rests.
class CFullScreen : public QObject {
public:
    static constexpr std::chrono::milliseconds kPointerRest{3000};

    // edge: the frame drawn round the view, or null when there is none.
    CFullScreen(QMainWindow* frame, QStatusBar* statusBar, QFrame* edge, QWidget* view,
                std::chrono::milliseconds pointerRest = kPointerRest);

    void Enter();
    void Leave();
    void Toggle();

    // The frame tells of every change of its window state.
    void WindowStateChanged();

    bool IsPointerHidden() const { return pointer.IsHidden(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceByHand();
    void HideChrome();
    void ShowChrome();

    QMainWindow* frame;
    QStatusBar* statusBar;
    QFrame* edge;
    CPointerHider pointer;
    QShortcut* leaveKey;

    bool chromeHidden = false;
    bool statusBarShown = true;
    int edgeStyle = 0;
    QMargins edgeMargins;
    // Where the frame was before it was made full screen by hand, for want
    // of a window manager to do it and undo it.
    QRect placedFrom;
    bool placedByHand = false;
};
