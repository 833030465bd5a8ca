#include "ViewWidget.h"

#include "QtPlatform.h"

#include <QKeyEvent>
#include <QPainter>

CViewWidget::CViewWidget(CQtPlatform& platform) : platform(platform)
{
    // Every pixel is painted on every paint: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

QSize CViewWidget::DeviceSize() const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void CViewWidget::Present(const QImage& picture)
{
    if (!inPaint || picture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), picture);
}

bool CViewWidget::IsTypedCharacter(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

void CViewWidget::paintEvent(QPaintEvent* /*event*/)
{
    inPaint = true;
    platform.Paint();
    inPaint = false;
}

void CViewWidget::resizeEvent(QResizeEvent* /*event*/)
{
    platform.WindowResized();
}

void CViewWidget::keyPressEvent(QKeyEvent* event)
{
    if (IsTypedCharacter(event->modifiers()))
        platform.CharactersTyped(event->text(), static_cast<unsigned>(event->nativeScanCode()));
    // Passed on either way: the frame's shortcuts and menus may want it.
    QWidget::keyPressEvent(event);
}
