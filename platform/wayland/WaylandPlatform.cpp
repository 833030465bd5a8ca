#include "WaylandPlatform.h"

#include "HostTimers.h"
#include "WaylandGlobals.h"
#include "WaylandOutput.h"
#include "WaylandPresenter.h"
#include "WaylandTrace.h"
#include "fractional-scale-client-protocol.h"
#include "layer-shell-client-protocol.h"
#include "viewporter-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>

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

void PreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale120)
{
    static_cast<CWaylandPlatform*>(data)->PreferredScale(scale120);
}

const wp_fractional_scale_v1_listener kFractionalListener = {PreferredScale};

const char* LayerName(WaylandLayer layer)
{
    return layer == WaylandLayer::Overlay ? "overlay" : "background";
}

std::string ScaleText(std::uint32_t scale120)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", scale120 / 120.0);
    return text;
}

} // namespace

CWaylandPlatform::CWaylandPlatform(const CWaylandGlobals& globals, CHostTimers& timers,
                                   const CWaylandOutput& output, WaylandLayer layer)
    : globals(globals), timers(timers), output(output), stacking(layer)
{
}

CWaylandPlatform::~CWaylandPlatform()
{
    DestroyWindowHandle();
    if (frame != nullptr)
        wl_callback_destroy(frame);
    presenter.reset();
    if (viewport != nullptr)
        wp_viewport_destroy(viewport);
    if (fractionalScale != nullptr)
        wp_fractional_scale_v1_destroy(fractionalScale);
    if (layer != nullptr)
        zwlr_layer_surface_v1_destroy(layer);
    if (surface != nullptr)
        wl_surface_destroy(surface);
    wl_display_flush(globals.Display());
}

std::string CWaylandPlatform::Attach()
{
    scale120 = static_cast<std::uint32_t>(output.Scale()) * 120;
    surface = wl_compositor_create_surface(globals.Compositor());
    presenter = std::make_unique<CWaylandPresenter>(globals.Shm(), surface);
    if (globals.FractionalScales() != nullptr) {
        fractionalScale = wp_fractional_scale_manager_v1_get_fractional_scale(
            globals.FractionalScales(), surface);
        wp_fractional_scale_v1_add_listener(fractionalScale, &kFractionalListener, this);
        viewport = wp_viewporter_get_viewport(globals.Viewporter(), surface);
    }
    layer = zwlr_layer_shell_v1_get_layer_surface(globals.LayerShell(), surface, output.Handle(),
                                                  stacking == WaylandLayer::Overlay
                                                      ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY
                                                      : ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND,
                                                  "zenthar");
    zwlr_layer_surface_v1_add_listener(layer, &kLayerListener, this);
    zwlr_layer_surface_v1_set_anchor(
        layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                   ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Size 0 x 0: the whole output, as the anchors stretch it. Under (or
    // over) panels too: the scene has no reason to leave room for them.
    zwlr_layer_surface_v1_set_size(layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer, stacking == WaylandLayer::Overlay
                   ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                   : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // The background takes no pointer or touch input: where the compositor
    // stacks it above a desktop's own window, clicks, scrolls and drops go
    // through to that. The overlay keeps the whole surface, whose first
    // touch ends it.
    if (stacking == WaylandLayer::Background) {
        wl_region* none = wl_compositor_create_region(globals.Compositor());
        wl_surface_set_input_region(surface, none);
        wl_region_destroy(none);
    }
    // The first commit, with no buffer, asks for the first configure.
    wl_surface_commit(surface);
    for (int i = 0; i < kConfigureRoundtrips && !configured && !closed; ++i) {
        if (!globals.Roundtrip())
            return "the Wayland connection failed: " + globals.ConnectionError();
    }
    if (closed)
        return std::string("the compositor closed the ") + LayerName(stacking) + " surface on " +
               output.Name();
    if (!configured)
        return std::string("the compositor gave the ") + LayerName(stacking) + " surface on " +
               output.Name() + " no size";
    return std::string();
}

void CWaylandPlatform::Show()
{
    WindowOpened();
}

void CWaylandPlatform::Configure(std::uint32_t serial, std::uint32_t newWidth,
                                 std::uint32_t newHeight)
{
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    surfaceWidth = static_cast<int>(newWidth);
    surfaceHeight = static_cast<int>(newHeight);
    Resize();
}

void CWaylandPlatform::Resize()
{
    // Rounded as the fractional scale asks: half a pixel up.
    const auto device = [&](int units) {
        return static_cast<int>((static_cast<std::uint64_t>(units) * scale120 + 60) / 120);
    };
    const int newWidth = device(surfaceWidth);
    const int newHeight = device(surfaceHeight);
    const bool first = !configured;
    configured = configured || (newWidth > 0 && newHeight > 0);
    if (newWidth <= 0 || newHeight <= 0 || (newWidth == width && newHeight == height))
        return;
    width = newWidth;
    height = newHeight;
    WaylandTrace().Line(output.Name() + ": configured " + std::to_string(width) + "x" +
                        std::to_string(height) + " at scale " + ScaleText(scale120));
    if (first)
        return;
    WindowResized();
    // Nothing is on the surface at its new size until a buffer of that size
    // comes, and no compositor exposes it as an X server would.
    InvalidateRect(false);
}

void CWaylandPlatform::PreferredScale(std::uint32_t newScale120)
{
    fractional = true;
    if (newScale120 == 0 || newScale120 == scale120)
        return;
    scale120 = newScale120;
    Resize();
}

void CWaylandPlatform::OutputChanged()
{
    const auto newScale120 = static_cast<std::uint32_t>(output.Scale()) * 120;
    if (fractional || newScale120 == scale120)
        return;
    scale120 = newScale120;
    Resize();
}

void CWaylandPlatform::Close()
{
    closed = true;
    WaylandTrace().Line(output.Name() + ": " + LayerName(stacking) + " surface closed");
}

void CWaylandPlatform::FrameDone()
{
    wl_callback_destroy(frame);
    frame = nullptr;
    // Every frame: no line built unless it is traced.
    if (WaylandTrace().IsOn())
        WaylandTrace().Line(output.Name() + ": frame shown");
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
    timers.Stop(this);
    ForgetPaints();
}

bool CWaylandPlatform::StartTimer(std::uintptr_t id, unsigned period)
{
    // A tick while the compositor has not shown the last frame is dropped:
    // the scene steps once per frame, and frames it cannot show would only
    // pile up.
    timers.Start(this, id, period, [this, id] {
        if (frame == nullptr)
            WindowTimer(id);
    });
    return true;
}

void CWaylandPlatform::Present(const CFramebuffer& back, const ScreenBox& shown,
                               const std::vector<ScreenBox>* parts)
{
    // Nothing changed on screen. A commit without damage may never be
    // drawn, and then its frame callback never comes: no frame would follow.
    if (parts != nullptr && parts->empty())
        return;
    if (!presenter->Present(back, width, height, shown, parts))
        return;
    // With the buffer of the new size, never before it: a buffer whose size
    // the scale does not divide is a protocol error.
    const int newBufferScale = fractional ? 1 : static_cast<int>(scale120 / 120);
    if (newBufferScale != bufferScale) {
        wl_surface_set_buffer_scale(surface, newBufferScale);
        bufferScale = newBufferScale;
    }
    if (viewport != nullptr && fractional &&
        (viewportWidth != surfaceWidth || viewportHeight != surfaceHeight)) {
        wp_viewport_set_destination(viewport, surfaceWidth, surfaceHeight);
        viewportWidth = surfaceWidth;
        viewportHeight = surfaceHeight;
    }
    frame = wl_surface_frame(surface);
    wl_callback_add_listener(frame, &kFrameListener, this);
    wl_surface_commit(surface);
}
