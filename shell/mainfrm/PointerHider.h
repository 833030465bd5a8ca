#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QWidget;

// Hides the pointer over a widget once it has rested there for a while and
// shows it again as soon as it moves. Idle until Start; Stop gives the widget
// back its own cursor.
class CPointerHider : public QObject {
public:
    CPointerHider(QWidget* widget, std::chrono::milliseconds delay);

    void Start();
    void Stop();
    bool IsHidden() const { return hidden; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hide();
    void Show();

    // The view's window goes before the frame does, when the frame closes.
    QPointer<QWidget> widget;
    QTimer rest;
    bool active = false;
    bool hidden = false;
    // What the widget had before Start.
    bool hadTracking = false;
    bool hadCursor = false;
    QCursor cursor;
};
