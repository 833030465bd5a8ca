/*
 * Joins the platform core to one CViewWidget. The widget's events come in through the platform,
 * and the core's paint requests and finished frames go out to it, with boxes turned into Qt's
 * rectangles on the way. The widget is held by a QPointer, so its deletion by anyone shows up as a
 * null window.
 */
#include "QtPlatform.h"

#include "QtBoxes.h"
#include "ViewWidget.h"

#include <QRegion>
#include <QTimer>
#include <QWindow>

CQtPlatform::CQtPlatform() = default;

CQtPlatform::~CQtPlatform()
{
    // Timers go first: their callbacks hold this object.
    timers.clear();
    delete window.data();
}

QWidget* CQtPlatform::Widget() const
{
    return window.data();
}

bool CQtPlatform::OpenWindow(const WNDCLASSDESC& wndClass, const CREATESTRUCT& cs)
{
    // One window at a time.
    if (!window.isNull())
        return false;
    clientEdge = (cs.dwExStyle & WS_EX_CLIENTEDGE) != 0;
    window = new CViewWidget(*this);
    if (wndClass.cursor == SystemCursor::Arrow)
        window->setCursor(Qt::ArrowCursor);
    return true;
}

void CQtPlatform::CloseWindow()
{
    timers.clear();
    delete window.data();
}

PixelSize CQtPlatform::WindowSize() const
{
    if (window.isNull())
        return PixelSize();
    const QSize size = window->DeviceSize();
    return PixelSize{size.width(), size.height()};
}

bool CQtPlatform::WindowSizeSettled() const
{
    // Until the widget is shown its size is a placeholder.
    return !window.isNull() && window->isVisible();
}

bool CQtPlatform::WindowShown() const
{
    if (window.isNull() || !window->isVisible())
        return false;
    // The widget is drawn as part of its top-level window, so that window's exposure counts; the
    // handle is null until the native window exists.
    const QWindow* handle = window->window()->windowHandle();
    return handle != nullptr && handle->isExposed();
}

double CQtPlatform::WindowScale() const
{
    return window.isNull() ? 1.0 : window->devicePixelRatioF();
}

bool CQtPlatform::StartTimer(std::uintptr_t id, unsigned period)
{
    // Starting a known id again only restarts its timer with the new period; a second connection
    // would deliver each tick twice.
    std::unique_ptr<QTimer>& timer = timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] { WindowTimer(id); });
    }
    timer->start(static_cast<int>(period));
    return true;
}

// The part is in device pixels and is rounded outwards: at scale 1.5, columns 10 up to but not
// including 20 become logical columns 6 to 13.
void CQtPlatform::RequestPaint(const ScreenBox* part)
{
    // Qt folds the requests that pile up before the paint into one.
    if (part == nullptr)
        window->update();
    else
        window->update(window->ToLogical(ToQRect(*part)));
}

bool CQtPlatform::Painting() const
{
    return !window.isNull() && window->InPaint();
}

// False, with parts left untouched, means the paint covers the whole widget.
bool CQtPlatform::PaintParts(std::vector<ScreenBox>* parts) const
{
    const QRegion device = window->DevicePaintRegion();
    // QRegion::contains(QRect) only tells whether they overlap.
    if ((QRegion(QRect(QPoint(0, 0), window->DeviceSize())) - device).isEmpty())
        return false;
    for (const QRect& rect : device)
        parts->push_back(ToBox(rect));
    return true;
}

void CQtPlatform::Present(const CFramebuffer& back, const ScreenBox& /*shown*/,
                          const std::vector<ScreenBox>* parts)
{
    if (parts == nullptr) {
        window->Present(back, nullptr);
        return;
    }
    // An empty list gives an empty region, which draws nothing, unlike null, which draws
    // everything.
    QRegion region;
    for (const ScreenBox& part : *parts)
        region += ToQRect(part);
    window->Present(back, &region);
}

void CQtPlatform::CharactersTyped(const QString& text, unsigned scanCode)
{
    // One key event is one character for the window, repeated or not.
    for (char32_t c : text.toUcs4())
        WindowCharacter(static_cast<unsigned>(c), scanCode);
}
