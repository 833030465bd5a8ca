#include "ViewWidget.h"

#include "Framebuffer.h"
#include "QtBoxes.h"
#include "QtPlatform.h"

#include <QKeyEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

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

QRect CViewWidget::ToLogical(const QRect& device) const
{
    const qreal ratio = devicePixelRatioF();
    const int left = qFloor(device.left() / ratio);
    const int top = qFloor(device.top() / ratio);
    return QRect(QPoint(left, top), QPoint(qCeil((device.right() + 1) / ratio) - 1,
                                           qCeil((device.bottom() + 1) / ratio) - 1));
}

QRect CViewWidget::ToDevice(const QRect& logical) const
{
    const qreal ratio = devicePixelRatioF();
    const int left = qFloor(logical.left() * ratio);
    const int top = qFloor(logical.top() * ratio);
    return QRect(QPoint(left, top), QPoint(qCeil((logical.right() + 1) * ratio) - 1,
                                           qCeil((logical.bottom() + 1) * ratio) - 1));
}

QRegion CViewWidget::DevicePaintRegion() const
{
    QRegion device;
    for (const QRect& rect : paintRegion)
        device += ToDevice(rect);
    return device;
}

void CViewWidget::Present(const CFramebuffer& back, const QRegion* parts)
{
    if (!inPaint)
        return;
    const QRect buffer(0, 0, back.Width(), back.Height());
    const QRegion area = parts == nullptr ? QRegion(buffer) : *parts;
    // Qt sends the window system only what this paint event asked for; what
    // the frame drew beyond that goes out with a later paint.
    // Compared in device pixels: logical pixels rounded out at a fractional
    // scale would always reach a little beyond and paint for ever.
    const QRegion beyond = area - DevicePaintRegion();
    for (const QRect& rect : beyond)
        update(QRegion(ToLogical(rect)) - paintRegion);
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
            const QRect target = QRect(corner, buffer.size()) & store->rect();
            if (target.topLeft() == corner && !target.isEmpty()) {
                for (const QRect& part : area& QRect(QPoint(0, 0), target.size())) {
                    back.Read(store->scanLine(corner.y() + part.y()) +
                                  qsizetype(corner.x() + part.x()) * 4,
                              store->bytesPerLine(), ToBox(part));
                }
                return;
            }
        }
    }
    const bool fresh = picture.size() != buffer.size();
    if (fresh)
        picture = QImage(buffer.size(), QImage::Format_RGB32);
    for (const QRect& part : fresh ? QRegion(buffer) : area) {
        back.Read(picture.scanLine(part.y()) + qsizetype(part.x()) * 4, picture.bytesPerLine(),
                  ToBox(part));
    }
    painter.drawImage(rect(), picture);
}

bool CViewWidget::IsTypedCharacter(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

void CViewWidget::changeEvent(QEvent* event)
{
    // After a new palette or style Qt may repaint everything round ours: the
    // frame is whole too. A new scale resizes the back buffer, which does the
    // same.
    const QEvent::Type type = event->type();
    if (type == QEvent::PaletteChange || type == QEvent::StyleChange) {
        platform.WholeWindowChanged();
        update();
    }
    QWidget::changeEvent(event);
}

void CViewWidget::paintEvent(QPaintEvent* event)
{
    inPaint = true;
    paintRegion = event->region();
    platform.WindowPaint();
    paintRegion = QRegion();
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
