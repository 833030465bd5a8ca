/*
 * Runs a view's window on a Qt Quick item by turning Qt's signals into window calls. Changes of
 * window, size, visibility or exposure lead to ShownChanged, which starts or stops the timer and
 * asks for a paint. Paints go through PaintSoon and a queued PaintNow; Present hands the finished
 * frame to the item and sets awaitingSwap, which holds back further paints until FrameSwapped
 * clears it.
 */
#include "QuickPlatform.h"

#include "EglCurrentScope.h"
#include "QuickFrameItem.h"

#include <QEvent>
#include <QQuickWindow>
#include <QScreen>

#include <string>

CQuickPlatform::CQuickPlatform(CQuickFrameItem& item) : item(item)
{
    ticker.setTimerType(Qt::PreciseTimer);
    connect(&ticker, &QTimer::timeout, this, [this] {
        const CEglCurrentScope keep;
        WindowTimer(timerId);
    });
    connect(&item, &QQuickItem::windowChanged, this, &CQuickPlatform::WindowChanged);
    connect(&item, &QQuickItem::widthChanged, this, &CQuickPlatform::SizeChanged);
    connect(&item, &QQuickItem::heightChanged, this, &CQuickPlatform::SizeChanged);
    connect(&item, &QQuickItem::visibleChanged, this, &CQuickPlatform::ShownChanged);
    WindowChanged(item.window());
}

CQuickPlatform::~CQuickPlatform()
{
    const CEglCurrentScope keep;
    // Done here because virtual calls made from a base destructor would no longer reach this
    // class's overrides.
    DestroyWindowHandle();
}

void CQuickPlatform::TraceSize()
{
    if (IsTraceOn())
        Trace(__FILE__, __LINE__,
              "item at " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                  " device pixels");
}

void CQuickPlatform::Show()
{
    const CEglCurrentScope keep;
    // SizeChanged ignores changes while the window is not open, so the size is measured here.
    size = WindowSize();
    TraceSize();
    WindowOpened();
    ShownChanged();
}

void CQuickPlatform::WindowChanged(QQuickWindow* next)
{
    if (window != nullptr) {
        window->removeEventFilter(this);
        disconnect(window, nullptr, this, nullptr);
    }
    window = next;
    // The old window's swap is no longer listened for, so waiting on for it could hold back
    // painting for good.
    awaitingSwap = false;
    if (window != nullptr) {
        window->installEventFilter(this);
        // Emitted on the scene graph's thread.
        connect(window, &QQuickWindow::frameSwapped, this, &CQuickPlatform::FrameSwapped,
                Qt::QueuedConnection);
        connect(window, &QWindow::visibleChanged, this, &CQuickPlatform::ShownChanged);
        connect(window, &QWindow::screenChanged, this, &CQuickPlatform::SizeChanged);
    }
    SizeChanged();
    ShownChanged();
}

bool CQuickPlatform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window && event->type() == QEvent::Expose)
        ShownChanged();
    return false;
}

void CQuickPlatform::SizeChanged()
{
    // Compared in device pixels, so a new ratio counts as a resize: an item 400 wide goes from 400
    // to 600 when the ratio goes from 1 to 1.5.
    const ::PixelSize now = WindowSize();
    if (!open || (now.width == size.width && now.height == size.height))
        return;
    size = now;
    TraceSize();
    {
        const CEglCurrentScope keep;
        WindowResized();
    }
    ShownChanged();
}

void CQuickPlatform::ShownChanged()
{
    const bool run = open && timerId != 0 && WindowShown();
    const bool was = ticker.isActive();
    // A ticker already running is left alone, since start() would begin its interval anew and
    // frequent calls could put off the tick.
    if (run && !was)
        ticker.start();
    else if (!run)
        ticker.stop();
    if (run)
        PaintSoon();
    if (run != was)
        emit TickingChanged();
}

bool CQuickPlatform::OpenWindow(const WNDCLASSDESC&, const CREATESTRUCT&)
{
    open = true;
    return true;
}

void CQuickPlatform::CloseWindow()
{
    // Cleared before ShownChanged, which then stops the ticker. A PaintNow still queued finds open
    // false and returns.
    open = false;
    timerId = 0;
    ForgetPaints();
    ShownChanged();
}

::PixelSize CQuickPlatform::WindowSize() const
{
    const QSize pixels = item.PixelSize();
    return ::PixelSize{pixels.width(), pixels.height()};
}

double CQuickPlatform::WindowScale() const
{
    return window != nullptr ? window->effectiveDevicePixelRatio() : 1.0;
}

bool CQuickPlatform::WindowShown() const
{
    return item.isVisible() && window != nullptr && window->isVisible() && window->isExposed() &&
           size.width > 0 && size.height > 0;
}

bool CQuickPlatform::StartTimer(std::uintptr_t id, unsigned period)
{
    timerId = id;
    ticker.setInterval(static_cast<int>(period));
    // Stopped so that ShownChanged starts it afresh. If the item is hidden, the id is kept and the
    // ticker starts at the next showing.
    ticker.stop();
    ShownChanged();
    return true;
}

void CQuickPlatform::RequestPaint(const ScreenBox* part)
{
    CQueuedPaintPlatform::RequestPaint(part);
    PaintSoon();
}

void CQuickPlatform::PaintSoon()
{
    // Many requests before the event loop turns make one PaintNow. During a swap wait none is
    // queued, as FrameSwapped calls this again.
    if (paintQueued || awaitingSwap)
        return;
    paintQueued = true;
    QMetaObject::invokeMethod(this, &CQuickPlatform::PaintNow, Qt::QueuedConnection);
}

void CQuickPlatform::PaintNow()
{
    paintQueued = false;
    if (!open || awaitingSwap || !WindowShown())
        return;
    const CEglCurrentScope keep;
    PaintIfAsked();
}

void CQuickPlatform::Present(const CFramebuffer& back, const ScreenBox& shown,
                             const std::vector<ScreenBox>* parts)
{
    item.TakeFrame(back, shown, parts);
    awaitingSwap = true;
}

void CQuickPlatform::FrameSwapped()
{
    // The window also swaps for other items' changes; with no frame handed over there is nothing
    // to end.
    if (!awaitingSwap)
        return;
    awaitingSwap = false;
    PaintSoon();
}
