#pragma once

#include "QueuedPaintPlatform.h"

#include <cstdint>
#include <memory>
#include <string>

class CHostTimers;
class CWaylandGlobals;
class CWaylandOutput;
class CWaylandPresenter;
struct wl_callback;
struct wl_surface;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct zwlr_layer_surface_v1;

// Where on the stack a layer surface goes.
enum class WaylandLayer {
    // Under every window, taking no keys.
    Background,
    // Over everything, panels and full-screen windows too, with the keys.
    Overlay,
};

// CPlatform on a Wayland compositor with the layer shell, for background
// and overlay mode: the view's window is a layer surface on one output,
// anchored to all its edges. Its size comes from the compositor's
// configure, drawn at device pixels: the surface's fractional scale where
// the compositor has one, else the output's integer scale. Finished frames
// go through CWaylandPresenter, and a new one only once the compositor has
// shown the last (the frame callback), so an output that is off or covered
// costs nothing. The host's loop delivers its events, timer ticks (from
// timers) and paints.
class CWaylandPlatform : public CQueuedPaintPlatform {
public:
    CWaylandPlatform(const CWaylandGlobals& globals, CHostTimers& timers,
                     const CWaylandOutput& output, WaylandLayer layer);
    ~CWaylandPlatform() override;

    const CWaylandOutput& Output() const { return output; }

    // Makes the surface and waits for its first size. Empty when it can be
    // drawn into, else the cause.
    std::string Attach();
    // Its first showing: the size, then a paint.
    void Show();

    // The host's side: a paint if one is asked for and the compositor is
    // ready for a frame; whether the compositor took the surface away.
    void PaintIfReady();
    bool Closed() const { return closed; }

    // The surface's events.
    void Configure(std::uint32_t serial, std::uint32_t surfaceWidth, std::uint32_t surfaceHeight);
    void Close();
    void FrameDone();
    // The fractional scale's event, in 120ths.
    void PreferredScale(std::uint32_t scale120);
    // The host's word that the output's scale changed.
    void OutputChanged();

protected:
    bool OpenWindow(const WNDCLASSDESC& wndClass, const CREATESTRUCT& cs) override;
    void CloseWindow() override;
    PixelSize WindowSize() const override { return PixelSize{width, height}; }
    bool WindowSizeSettled() const override { return configured; }
    bool WindowShown() const override { return configured && !closed; }
    double WindowScale() const override { return scale120 / 120.0; }
    bool StartTimer(std::uintptr_t id, unsigned period) override;
    void Present(const CFramebuffer& back, const ScreenBox& shown,
                 const std::vector<ScreenBox>* parts) override;

private:
    // Device pixels from the surface's size and the scale in force; a
    // resize when they changed after the first configure.
    void Resize();

    const CWaylandGlobals& globals;
    CHostTimers& timers;
    const CWaylandOutput& output;
    const WaylandLayer stacking;
    // Device pixels per surface unit, in 120ths.
    std::uint32_t scale120 = 120;
    // The output's integer scale is ignored once this has spoken.
    bool fractional = false;
    // As the last commit put them.
    int bufferScale = 1;
    int viewportWidth = 0;
    int viewportHeight = 0;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wp_fractional_scale_v1* fractionalScale = nullptr;
    wp_viewport* viewport = nullptr;
    // The frame callback of the frame last committed, until it comes.
    wl_callback* frame = nullptr;
    std::unique_ptr<CWaylandPresenter> presenter;
    int width = 0;
    int height = 0;
    bool configured = false;
    bool closed = false;
};
