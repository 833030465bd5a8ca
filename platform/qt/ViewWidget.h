#pragma once

#include <QImage>
#include <QWidget>

class CQtPlatform;
class CFramebuffer;

// The view's window: a plain widget in the frame's layout, so that it shows
// wherever the rest of the frame does (an embedded native OpenGL window gets
// no expose events on Wayland). Its size, paint and key events go to the
// platform that owns it; rendering happens off screen and Present puts the
// finished picture on the widget.
class CViewWidget : public QWidget {
public:
    explicit CViewWidget(CQtPlatform& platform);

    // The size in device pixels, which may be a fractional multiple of the
    // size in logical pixels.
    QSize DeviceSize() const;
    // Whether a paint event is being handled: only then can Present draw.
    bool InPaint() const { return inPaint; }
    // Puts the back buffer's picture on the widget, or only its parts (in
    // device pixels, within the buffer) when those are given; the rest of
    // the widget keeps what it shows. Only while InPaint.
    void Present(const CFramebuffer& back, const QRegion* parts = nullptr);
    // What the paint being handled must redraw, in device pixels rounded
    // outwards.
    QRegion DevicePaintRegion() const;

    // Device pixels to the logical pixels that cover them, and back.
    QRect ToLogical(const QRect& device) const;
    QRect ToDevice(const QRect& logical) const;

    // Only plain typed characters count as characters: with Ctrl, Alt or
    // Meta held a key is a shortcut or a menu mnemonic.
    static bool IsTypedCharacter(Qt::KeyboardModifiers modifiers);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CQtPlatform& platform;
    bool inPaint = false;
    QRegion paintRegion;
    // Only for window systems whose backing store is no image in memory.
    QImage picture;
};
