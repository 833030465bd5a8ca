#pragma once

#include <QWindow>

class CQtPlatform;

// The native window of the view: an OpenGL surface that hands its resize,
// expose and update events to the platform that owns it.
class CViewWindow : public QWindow {
public:
    explicit CViewWindow(CQtPlatform& platform);

    // The size in device pixels, which may be a fractional multiple of the
    // size in logical pixels.
    QSize DeviceSize() const;

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CQtPlatform& platform;
};
