#pragma once

#include "QueuedPaintPlatform.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>

class CQuickFrameItem;
class QQuickWindow;

// CPlatform on a Qt Quick item: the view's window is the item, at its
// window's device pixels, and finished frames go into the item's texture.
// The view's timer runs only while the item can be seen (visible, in a
// window that is shown and exposed), so a hidden item costs nothing; and a
// new frame is drawn only once Qt has shown the last, as a compositor that
// stops sending frame callbacks stops Qt. Everything runs on the GUI
// thread; every call into the view leaves the thread's EGL context as it
// found it.
class CQuickPlatform : public QObject, public CQueuedPaintPlatform {
    Q_OBJECT

public:
    explicit CQuickPlatform(CQuickFrameItem& item);
    ~CQuickPlatform() override;

    // Its first showing: the size, then a paint.
    void Show();
    // Whether the view's timer is running.
    bool Ticking() const { return ticker.isActive(); }

signals:
    void TickingChanged();

protected:
    bool OpenWindow(const WNDCLASSDESC& wndClass, const CREATESTRUCT& cs) override;
    void CloseWindow() override;
    ::PixelSize WindowSize() const override;
    double WindowScale() const override;
    bool WindowShown() const override;
    bool StartTimer(std::uintptr_t id, unsigned period) override;
    void RequestPaint(const ScreenBox* part) override;
    void Present(const CFramebuffer& back, const ScreenBox& shown,
                 const std::vector<ScreenBox>* parts) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WindowChanged(QQuickWindow* window);
    void SizeChanged();
    void TraceSize();
    // The timer runs, or not, as the item can be seen.
    void ShownChanged();
    // A paint soon, once Qt has shown the last frame.
    void PaintSoon();
    void PaintNow();
    void FrameSwapped();

    CQuickFrameItem& item;
    QPointer<QQuickWindow> window;
    QTimer ticker;
    std::uintptr_t timerId = 0;
    bool open = false;
    bool paintQueued = false;
    // A frame went to the item that Qt has not shown yet.
    bool awaitingSwap = false;
    ::PixelSize size;
};
