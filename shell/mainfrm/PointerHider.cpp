/*
 * Swaps a widget's cursor for a blank one after a rest, steered by two flags: active between Start
 * and Stop, hidden while the blank cursor is set. The single-shot timer leads to Hide; motion, a
 * press, the wheel or entering leads to Show and restarts the timer.
 */
#include "PointerHider.h"

#include <QEvent>
#include <QWidget>

CPointerHider::CPointerHider(QWidget* widget, std::chrono::milliseconds delay) : widget(widget)
{
    rest.setSingleShot(true);
    rest.setInterval(delay);
    connect(&rest, &QTimer::timeout, this, &CPointerHider::Hide);
    widget->installEventFilter(this);
}

void CPointerHider::Start()
{
    if (active || widget.isNull())
        return;
    active = true;
    // Without tracking the widget hears of motion only while a button is held.
    hadTracking = widget->hasMouseTracking();
    widget->setMouseTracking(true);
    rest.start();
}

void CPointerHider::Stop()
{
    if (!active)
        return;
    active = false;
    rest.stop();
    Show();
    if (!widget.isNull())
        widget->setMouseTracking(hadTracking);
}

void CPointerHider::Hide()
{
    if (!active || hidden || widget.isNull())
        return;
    hidden = true;
    // cursor() also reports a cursor inherited from the parent. The attribute tells whether the
    // widget had its own, so that Show can unset rather than pin an inherited one.
    hadCursor = widget->testAttribute(Qt::WA_SetCursor);
    cursor = widget->cursor();
    widget->setCursor(Qt::BlankCursor);
}

void CPointerHider::Show()
{
    if (!hidden)
        return;
    // Cleared even when the widget is gone, so IsHidden does not stay true.
    hidden = false;
    if (widget.isNull())
        return;
    if (hadCursor)
        widget->setCursor(cursor);
    else
        widget->unsetCursor();
}

bool CPointerHider::eventFilter(QObject* watched, QEvent* event)
{
    if (active && watched == widget) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::Enter:
            Show();
            rest.start();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
