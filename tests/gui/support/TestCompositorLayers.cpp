// zwlr_layer_shell_v1 version 4: layer surfaces configured to their output's
// size on their first commit, with the checks a real compositor makes of
// their size, anchors, configure serials and first buffer, and closed on
// the test's command.

#include "TestCompositorWorld.h"

#include "layer-shell-server-protocol.h"

#include <wayland-server-protocol.h>

#include <algorithm>

namespace testcompositor {

namespace {

// Serves layer surfaces to a client and posts a protocol error where a request breaks the rules.
// The requests store their values in the LayerSurface, and LayerCommit judges them when the
// surface commits: the first accepted commit brings a configure or a close, and a buffer is
// accepted once a configure has been acknowledged. LayerCommit has to run before the commit's
// state is applied, LayerCommitted after it, to count the frame and hand its picture to World.
// World holds the list of layer surfaces and calls back into CloseLayer and ConfigureLayer when an
// output is removed, closed or resized.
constexpr std::uint32_t kAllAnchors =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

constexpr auto Of = DataOf<LayerSurface>;

bool Both(std::uint32_t anchor, std::uint32_t one, std::uint32_t other)
{
    return (anchor & one) != 0 && (anchor & other) != 0;
}

void SetSize(wl_client*, wl_resource* resource, std::uint32_t width, std::uint32_t height)
{
    // Zero is stored unchecked, since the anchors that make it legal may come in a later request;
    // LayerCommit checks the two together.
    Of(resource)->width = width;
    Of(resource)->height = height;
}

void SetAnchor(wl_client*, wl_resource* resource, std::uint32_t anchor)
{
    // A bit outside the four edges is refused: 0x1f leaves 0x10 after the mask. The anchor stored
    // before stays as it was.
    if ((anchor & ~kAllAnchors) != 0) {
        wl_resource_post_error(resource, ZWLR_LAYER_SURFACE_V1_ERROR_INVALID_ANCHOR, "anchor 0x%x",
                               anchor);
        return;
    }
    Of(resource)->anchor = anchor;
}

void SetExclusiveZone(wl_client*, wl_resource*, std::int32_t) {}

void SetMargin(wl_client*, wl_resource*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void SetKeyboardInteractivity(wl_client*, wl_resource* resource, std::uint32_t interactivity)
{
    // On-demand focus came with version 4 of the protocol, so a version 3 client that sends 2 gets
    // the error, while a version 4 client may send it. The value is checked and not stored.
    const std::uint32_t most = wl_resource_get_version(resource) >= 4
                                   ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                                   : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE;
    if (interactivity > most)
        wl_resource_post_error(resource, ZWLR_LAYER_SURFACE_V1_ERROR_INVALID_KEYBOARD_INTERACTIVITY,
                               "keyboard interactivity %u", interactivity);
}

void GetPopup(wl_client*, wl_resource*, wl_resource*) {}

void AckConfigure(wl_client*, wl_resource* resource, std::uint32_t serial)
{
    LayerSurface* layer = Of(resource);
    const auto sent = std::find(layer->unacked.begin(), layer->unacked.end(), serial);
    // A serial is good for one acknowledgement. With 5, 6 and 7 outstanding, acknowledging 6
    // leaves 7, and a later 5 or 6 ends here.
    if (sent == layer->unacked.end()) {
        wl_resource_post_error(resource, ZWLR_LAYER_SURFACE_V1_ERROR_INVALID_SURFACE_STATE,
                               "configure serial %u was never sent or is acknowledged", serial);
        return;
    }
    // Acknowledging one acknowledges those before it.
    layer->unacked.erase(layer->unacked.begin(), sent + 1);
    // Stays set for later configures too: LayerCommit asks whether a first acknowledgement has
    // come, not whether the newest configure has one.
    layer->acked = true;
}

void SetLayer(wl_client*, wl_resource* resource, std::uint32_t layer)
{
    if (layer > ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY)
        wl_resource_post_error(resource, ZWLR_LAYER_SHELL_V1_ERROR_INVALID_LAYER, "layer %u",
                               layer);
}

// Filled by position: libwayland calls the entry at the request's opcode, so the order must be
// that of the protocol's requests.
const struct zwlr_layer_surface_v1_interface kLayerSurface = {
    SetSize,  SetAnchor,    SetExclusiveZone, SetMargin, SetKeyboardInteractivity,
    GetPopup, AckConfigure, DestroyResource,  SetLayer,
};

// Runs when the resource is destroyed, by the client's request or with its connection. World has
// to drop its pointers and lower the live count before the object is deleted.
void LayerGone(wl_resource* resource)
{
    LayerSurface* layer = Of(resource);
    layer->world->LayerGone(layer);
    delete layer;
}

void GetLayerSurface(wl_client* client, wl_resource* resource, std::uint32_t id,
                     wl_resource* surfaceResource, wl_resource* outputResource,
                     std::uint32_t layerNumber, const char*)
{
    auto* surface = DataOf<Surface>(surfaceResource);
    // LayerGone clears the surface's layer but leaves hadRole set, so a surface whose layer
    // surface was destroyed is still refused a second one.
    if (surface->hadRole) {
        wl_resource_post_error(resource, ZWLR_LAYER_SHELL_V1_ERROR_ROLE,
                               "the surface has a role already");
        return;
    }
    // Covers both a buffer attached but not yet committed and one already held from an earlier
    // commit.
    if (surface->attached || surface->buffer != nullptr) {
        wl_resource_post_error(resource, ZWLR_LAYER_SHELL_V1_ERROR_ALREADY_CONSTRUCTED,
                               "the surface has a buffer already");
        return;
    }
    if (layerNumber > ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY) {
        wl_resource_post_error(resource, ZWLR_LAYER_SHELL_V1_ERROR_INVALID_LAYER, "layer %u",
                               layerNumber);
        return;
    }
    wl_resource* made = wl_resource_create(client, &zwlr_layer_surface_v1_interface,
                                           wl_resource_get_version(resource), id);
    if (made == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    World* world = DataOf<World>(resource);
    auto* layer = new LayerSurface;
    layer->world = world;
    layer->resource = made;
    layer->surface = surface;
    layer->outputResource = outputResource;
    // A client may leave the choice of output to the compositor; the first present one is taken.
    // With none present the output stays null, and the first commit closes the surface.
    layer->output =
        outputResource != nullptr ? DataOf<Output>(outputResource) : world->FirstPresent();
    wl_resource_set_implementation(made, &kLayerSurface, layer, LayerGone);
    surface->layer = layer;
    surface->hadRole = true;
    // From here on World reaches the layer when outputs change, until LayerGone takes it out of
    // the list.
    world->LayerMade(layer);
    if (layer->output != nullptr) {
        // surfacesMade keeps growing, while surfacesLive is lowered again in World::LayerGone.
        ++layer->output->record.surfacesMade;
        ++layer->output->record.surfacesLive;
    }
}

const struct zwlr_layer_shell_v1_interface kLayerShell = {GetLayerSurface, DestroyResource};

void Bind(wl_client* client, void* data, std::uint32_t version, std::uint32_t id)
{
    wl_resource* resource =
        wl_resource_create(client, &zwlr_layer_shell_v1_interface, static_cast<int>(version), id);
    if (resource == nullptr) {
        wl_client_post_no_memory(client);
        return;
    }
    // The World passed to wl_global_create becomes the resource's data, which GetLayerSurface
    // reads back.
    wl_resource_set_implementation(resource, &kLayerShell, data, nullptr);
}

// Pixels that are not black, the alpha byte ignored.
int LitPixels(const Buffer& buffer)
{
    // Rows are found through the stride, which may be larger than width * 4. A pixel of 0xff000000
    // counts as black, one of 0x00010000 as lit.
    const std::uint8_t* bytes = buffer.Bytes();
    int lit = 0;
    for (std::int32_t y = 0; y < buffer.height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(bytes + std::ptrdiff_t(y) * buffer.stride);
        for (std::int32_t x = 0; x < buffer.width; ++x)
            lit += (row[x] & 0x00ffffffu) != 0;
    }
    return lit;
}

} // namespace

// Returns false after posting an error, which makes Commit drop the rest of the commit. Closed
// surfaces return true, so their buffers are still released and their frame callbacks answered.
bool LayerCommit(LayerSurface* layer, bool bufferAttached)
{
    if (layer->closed)
        return true;
    if ((layer->width == 0 && !Both(layer->anchor, ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT,
                                    ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT)) ||
        (layer->height == 0 && !Both(layer->anchor, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM))) {
        wl_resource_post_error(layer->resource, ZWLR_LAYER_SURFACE_V1_ERROR_INVALID_SIZE,
                               "size 0 without both opposite anchors");
        return false;
    }
    // The expected order is a commit without a buffer, the configure, its acknowledgement, then a
    // commit with a buffer. Further commits without one are accepted while the acknowledgement is
    // outstanding.
    if (!layer->acked && bufferAttached) {
        wl_resource_post_error(layer->resource, ZWLR_LAYER_SURFACE_V1_ERROR_INVALID_SURFACE_STATE,
                               "a buffer before the first configure was acknowledged");
        return false;
    }
    if (layer->configureSent)
        return true;
    // The first commit asks for the first configure; a surface on an output
    // that has gone, or on none, gets closed instead.
    if (layer->output == nullptr || !layer->output->record.present) {
        CloseLayer(layer);
        return true;
    }
    ConfigureLayer(layer);
    // Comes after the configure was sent, because a test may have asked for the output to be
    // removed or the surface closed at this very point.
    layer->world->Configured(layer);
    return true;
}

// Needs a layer with an output. A requested size is confirmed as it is, and a 0 is filled from the
// output in logical units: width 0 and height 40 on a 1920 pixel wide output at scale 2 give 960
// by 40.
void ConfigureLayer(LayerSurface* layer)
{
    const Output& output = *layer->output;
    const std::uint32_t width =
        layer->width != 0 ? layer->width
                          : static_cast<std::uint32_t>(output.record.width / output.scale);
    const std::uint32_t height =
        layer->height != 0 ? layer->height
                           : static_cast<std::uint32_t>(output.record.height / output.scale);
    const std::uint32_t serial = layer->world->NextSerial();
    // A resize can send another configure before the last one is acknowledged, so the serials
    // queue up in sending order, which AckConfigure relies on.
    layer->unacked.push_back(serial);
    layer->configureSent = true;
    zwlr_layer_surface_v1_send_configure(layer->resource, serial, width, height);
}

void LayerCommitted(LayerSurface* layer, const Buffer* buffer, bool newBuffer, bool heldChanged)
{
    // Counted ahead of the early return, so a write to a held buffer is recorded even if this
    // commit brings no new buffer or the surface is closed.
    if (layer->output != nullptr && heldChanged)
        ++layer->output->record.changedWhileHeld;
    if (!newBuffer || buffer == nullptr || layer->closed || layer->output == nullptr)
        return;
    ++layer->output->record.frames;
    layer->output->record.litPixels = LitPixels(*buffer);
    layer->world->PictureCommitted(*layer->output, *buffer);
}

// Sends the event once and destroys nothing: the object lives on until the client destroys it or
// disconnects.
void CloseLayer(LayerSurface* layer)
{
    if (layer->closed)
        return;
    layer->closed = true;
    zwlr_layer_surface_v1_send_closed(layer->resource);
}

wl_global* CreateLayerShellGlobal(World* world)
{
    // The version is the highest a client can bind. Raising it would need handlers for the
    // requests the newer version adds.
    return wl_global_create(world->Display(), &zwlr_layer_shell_v1_interface, 4, world, Bind);
}

} // namespace testcompositor
