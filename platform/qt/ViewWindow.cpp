/*
 * Forwards a native window's update, expose and resize events to the platform object, and converts
 * the window's logical size to device pixels.
 */
#include "ViewWindow.h"

#include "QtPlatform.h"

#include <QEvent>
#include <QtMath>

CViewWindow::CViewWindow(CQtPlatform& platform) : platform(platform)
{
    setSurfaceType(QSurface::OpenGLSurface);
}

QSize CViewWindow::DeviceSize() const
{
    // 101 logical pixels at a ratio of 1.5 give 151.5, rounded to 152.
    const qreal ratio = devicePixelRatio();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

bool CViewWindow::event(QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest) {
        platform.UpdateRequested();
        return true;
    }
    return QWindow::event(event);
}

void CViewWindow::exposeEvent(QExposeEvent* /*event*/)
{
    platform.WindowExposed();
}

void CViewWindow::resizeEvent(QResizeEvent* /*event*/)
{
    platform.WindowResized();
}
