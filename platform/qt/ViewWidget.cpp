#include "ViewWidget.h"

#include "Framebuffer.h"
#include "QtPlatform.h"

#include <QKeyEvent>
#include <QPaintEngine>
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

void CViewWidget::Present(const CFramebuffer& back)
{
    if (!inPaint)
        return;
    const QSize size(back.Width(), back.Height());
    QPainter painter(this);
    // The frame goes straight into the window's backing store, where Qt
    // would copy it to anyway: no picture of our own to keep, no copy.
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device != nullptr && device->devType() == QInternal::Image) {
        auto* store = static_cast<QImage*>(device);
        const QImage::Format format = store->format();
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
            format == QImage::Format_ARGB32_Premultiplied) {
            const QPoint corner = painter.deviceTransform().map(QPointF(0, 0)).toPoint();
            const QRect target = QRect(corner, size) & store->rect();
            if (target.topLeft() == corner && !target.isEmpty()) {
                back.Read(store->scanLine(target.y()) + qsizetype(target.x()) * 4,
                          store->bytesPerLine(), 0, 0, target.width(), target.height());
                return;
            }
        }
    }
    if (picture.size() != size)
        picture = QImage(size, QImage::Format_RGB32);
    back.Read(picture.bits(), picture.bytesPerLine(), 0, 0, size.width(), size.height());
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
