#pragma once

#include "QueuedPaintPlatform.h"

#include <cstdint>
#include <memory>
#include <string>

class CWaylandHost;
class CWaylandOutput;
class CWaylandPresenter;
struct wl_callback;
struct wl_surface;
struct zwlr_layer_surface_v1;

// CPlatform on a Wayland compositor with the layer shell, for background
// mode: the view's window is a surface on the background layer of one
// output, anchored to all its edges, under every window and taking no keys.
// Its size comes from the compositor's configure, drawn at device pixels
// (the output's scale); finished frames go through CWaylandPresenter, and a
// new one only once the compositor has asked for it (the frame callback).
class CWaylandPlatform : public CQueuedPaintPlatform {
public:
    CWaylandPlatform(CWaylandHost& host, const CWaylandOutput& output);
    ~CWaylandPlatform() override;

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
    void Close() { closed = true; }
    void FrameDone();

protected:
    bool OpenWindow(const WNDCLASSDESC& wndClass, const CREATESTRUCT& cs) override;
    void CloseWindow() override;
    PixelSize WindowSize() const override { return PixelSize{width, height}; }
    bool WindowSizeSettled() const override { return configured; }
    bool WindowShown() const override { return configured && !closed; }
    bool StartTimer(std::uintptr_t id, unsigned period) override;
    void Present(const CFramebuffer& back, const std::vector<RECT>* parts) override;

private:
    CWaylandHost& host;
    const CWaylandOutput& output;
    int scale = 1;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    // The frame callback of the frame last committed, until it comes.
    wl_callback* frame = nullptr;
    std::unique_ptr<CWaylandPresenter> presenter;
    int width = 0;
    int height = 0;
    bool configured = false;
    bool closed = false;
};
