#include "WaylandPlatform.h"

#include "WaylandHost.h"
#include "WaylandOutput.h"
#include "WaylandPresenter.h"
#include "layer-shell-client-protocol.h"

#include <wayland-client.h>

namespace {

// Configures before the first answer are waited for this many round trips.
constexpr int kConfigureRoundtrips = 5;

void Configure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
               std::uint32_t height)
{
    static_cast<CWaylandPlatform*>(data)->Configure(serial, width, height);
}

void Closed(void* data, zwlr_layer_surface_v1*)
{
    static_cast<CWaylandPlatform*>(data)->Close();
}

const zwlr_layer_surface_v1_listener kLayerListener = {Configure, Closed};

void Done(void* data, wl_callback*, std::uint32_t)
{
    static_cast<CWaylandPlatform*>(data)->FrameDone();
}

const wl_callback_listener kFrameListener = {Done};

} // namespace

CWaylandPlatform::CWaylandPlatform(CWaylandHost& host, const CWaylandOutput& output)
    : host(host), output(output)
{
}

CWaylandPlatform::~CWaylandPlatform()
{
    DestroyWindowHandle();
    if (frame != nullptr)
        wl_callback_destroy(frame);
    presenter.reset();
    if (layer != nullptr)
        zwlr_layer_surface_v1_destroy(layer);
    if (surface != nullptr)
        wl_surface_destroy(surface);
    wl_display_flush(host.Display());
}

std::string CWaylandPlatform::Attach()
{
    scale = output.Scale();
    surface = wl_compositor_create_surface(host.Compositor());
    presenter = std::make_unique<CWaylandPresenter>(host.Shm(), surface);
    wl_surface_set_buffer_scale(surface, scale);
    layer = zwlr_layer_shell_v1_get_layer_surface(host.LayerShell(), surface, output.Handle(),
                                                  ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND, "zenthar");
    zwlr_layer_surface_v1_add_listener(layer, &kLayerListener, this);
    zwlr_layer_surface_v1_set_anchor(
        layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                   ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Size 0 x 0: the whole output, as the anchors stretch it. Under panels
    // too: a background has no reason to leave room for them.
    zwlr_layer_surface_v1_set_size(layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // The first commit, with no buffer, asks for the first configure.
    wl_surface_commit(surface);
    for (int i = 0; i < kConfigureRoundtrips && !configured && !closed; ++i) {
        if (!host.Roundtrip())
            return "the Wayland connection failed: " + host.ConnectionError();
    }
    if (closed)
        return "the compositor closed the background surface on " + output.Name();
    if (!configured)
        return "the compositor gave the background surface on " + output.Name() + " no size";
    return std::string();
}

void CWaylandPlatform::Show()
{
    WindowOpened();
}

void CWaylandPlatform::Configure(std::uint32_t serial, std::uint32_t surfaceWidth,
                                 std::uint32_t surfaceHeight)
{
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    const int newWidth = static_cast<int>(surfaceWidth) * scale;
    const int newHeight = static_cast<int>(surfaceHeight) * scale;
    const bool first = !configured;
    configured = newWidth > 0 && newHeight > 0;
    if (!configured || (newWidth == width && newHeight == height))
        return;
    width = newWidth;
    height = newHeight;
    if (!first)
        WindowResized();
}

void CWaylandPlatform::FrameDone()
{
    wl_callback_destroy(frame);
    frame = nullptr;
}

void CWaylandPlatform::PaintIfReady()
{
    if (frame == nullptr)
        PaintIfAsked();
}

bool CWaylandPlatform::OpenWindow(const WNDCLASSDESC&, const CREATESTRUCT&)
{
    return surface != nullptr && configured;
}

void CWaylandPlatform::CloseWindow()
{
    // The surface goes with the platform: the view only lets go of it.
    host.StopTimers(this);
    ForgetPaints();
}

bool CWaylandPlatform::StartTimer(std::uintptr_t id, unsigned period)
{
    // A tick while the compositor has not shown the last frame is dropped:
    // the scene steps once per frame, and frames it cannot show would only
    // pile up.
    host.StartTimer(this, id, period, [this, id] {
        if (frame == nullptr)
            WindowTimer(id);
    });
    return true;
}

void CWaylandPlatform::Present(const CFramebuffer& back, const std::vector<RECT>* parts)
{
    if (!presenter->Present(back, width, height, parts))
        return;
    frame = wl_surface_frame(surface);
    wl_callback_add_listener(frame, &kFrameListener, this);
    wl_surface_commit(surface);
}
