#pragma once

#include "PlatformCore.h"

#include <QPointer>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QString;
class QTimer;
class QWidget;
class CViewWidget;

// CPlatform on Qt 6 Widgets: the window is a plain widget that the frame lays
// out like any other. The back buffer is painted on the widget, the front
// buffer, which works the same on X11 and Wayland and whatever the scale
// factor, and Qt loads none of its OpenGL support. Timers are QTimers; Qt's
// event loop delivers everything.
class CQtPlatform : public CPlatformCore {
public:
    CQtPlatform();
    ~CQtPlatform() override;

    // The view's window, null before CreateWindowHandle and after
    // DestroyWindowHandle.
    QWidget* Widget() const;
    // Whether the window asked for a sunken edge.
    bool HasClientEdge() const { return clientEdge; }

protected:
    bool OpenWindow(const WNDCLASSDESC& wndClass, const CREATESTRUCT& cs) override;
    void CloseWindow() override;
    bool WindowAlive() const override { return !window.isNull(); }
    PixelSize WindowSize() const override;
    bool WindowSizeSettled() const override;
    bool WindowShown() const override;
    double WindowScale() const override;
    bool StartTimer(std::uintptr_t id, unsigned period) override;
    void RequestPaint(const ScreenBox* part) override;
    bool Painting() const override;
    bool PaintParts(std::vector<ScreenBox>* parts) const override;
    void Present(const CFramebuffer& back, const ScreenBox& shown,
                 const std::vector<ScreenBox>* parts) override;

private:
    friend class CViewWidget;

    void CharactersTyped(const QString& text, unsigned scanCode);

    QPointer<CViewWidget> window;
    bool clientEdge = false;
    std::map<std::uintptr_t, std::unique_ptr<QTimer>> timers;
};
