#pragma once

#include "QueuedPaintPlatform.h"

#include <memory>
#include <string>

class CHostTimers;
class CX11Presenter;
struct _XDisplay;
union _XEvent;

// CPlatform on plain Xlib, for screensaver mode: the view's window is a
// window some other client made (the screensaver daemon's, a settings
// dialog's preview pane, the root window), which we draw into but never
// create, move or destroy. Finished frames go on it through CX11Presenter;
// the host's loop delivers its events, timer ticks (from timers) and paints.
class CX11Platform : public CQueuedPaintPlatform {
public:
    CX11Platform(_XDisplay* display, CHostTimers& timers, unsigned long window);
    ~CX11Platform() override;

    // Reads the window's size and visual and asks for its structure and
    // expose events. Empty when it can be drawn into, else the cause.
    std::string Attach();
    // What a window's first showing brings: its size, then a paint. The
    // window is another client's, mapped before we came: the server sends
    // no expose for that.
    void Show();

    // The host's side.
    void HandleEvent(const _XEvent& event);
    bool WindowDestroyed() const { return destroyed; }

protected:
    bool OpenWindow(const WNDCLASSDESC& wndClass, const CREATESTRUCT& cs) override;
    void CloseWindow() override;
    PixelSize WindowSize() const override { return PixelSize{width, height}; }
    bool WindowShown() const override { return true; }
    double WindowScale() const override { return scale; }
    bool StartTimer(std::uintptr_t id, unsigned period) override;
    void Present(const CFramebuffer& back, const ScreenBox& shown,
                 const std::vector<ScreenBox>* parts) override;

private:
    void Resized(int newWidth, int newHeight);

    _XDisplay* display;
    CHostTimers& timers;
    unsigned long window;
    int width = 0;
    int height = 0;
    double scale = 1;
    std::unique_ptr<CX11Presenter> presenter;
    bool destroyed = false;
};
