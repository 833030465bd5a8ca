// The test compositor's bookkeeping: its globals, the objects clients make
// as they come and go, frame callbacks answered from the loop, and what the
// record tells the test.

#include "TestCompositorWorld.h"

#include <wayland-server-protocol.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace testcompositor {

namespace {

// Frame callbacks are answered this long after their commit, about as a
// display of 120 Hz would.
constexpr int kFrameDelayMs = 8;
// A removed output's global stays this long, for clients that bind it
// before they hear it went.
constexpr int kGlobalLingerMs = 1000;

// Removes every equal element and does nothing if there is none, so callers need not know which
// list holds the item.
template <typename T>
void Erase(std::vector<T>& items, const T& item)
{
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

// Cut to the 32 bits of the callback's time argument, so it wraps after about 49 days; clients can
// use differences between times, not the absolute value.
std::uint32_t Milliseconds()
{
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Whatever object a protocol error names, as libwayland sends it: the
// display's error event, whose arguments are the object, the code and the
// message.
void Logged(void* data, wl_protocol_logger_type direction,
            const wl_protocol_logger_message* message)
{
    // The logger sees all requests and events; what passes is an error event on a wl_display
    // object with its three arguments present.
    if (direction != WL_PROTOCOL_LOGGER_EVENT ||
        std::string(wl_resource_get_class(message->resource)) != wl_display_interface.name ||
        message->message_opcode != WL_DISPLAY_ERROR || message->arguments_count < 3)
        return;
    // The object argument is the resource itself: a wl_resource starts with
    // its wl_object.
    const auto* object = reinterpret_cast<wl_resource*>(message->arguments[0].o);
    std::string text = object != nullptr ? wl_resource_get_class(const_cast<wl_resource*>(object))
                                         : "an unknown object";
    // Gives the class, the code and the message, such as "wl_shm_pool: 0: format 0x5 is not
    // offered".
    text += ": " + std::to_string(message->arguments[1].u) + ": ";
    text += message->arguments[2].s != nullptr ? message->arguments[2].s : "";
    static_cast<World*>(data)->ErrorSent(text);
}

// A listener with the world it tells: standard layout, so the listener's
// address is the holder's.
struct Watch {
    // Must stay the first member, because the handlers cast the listener's address back to a
    // Watch.
    wl_listener listener;
    World* world;
};

// The Watch made for this client in ClientCreated ends here: it is unlinked before its memory is
// freed.
void ClientGone(wl_listener* listener, void*)
{
    Watch* watch = reinterpret_cast<Watch*>(listener);
    watch->world->ClientGone();
    wl_list_remove(&watch->listener.link);
    delete watch;
}

// The listener is the one inside World's Watchers, and data is the new client. A client needs a
// Watch of its own, as a listener can sit in one list at a time.
void ClientCreated(wl_listener* listener, void* data)
{
    World* world = reinterpret_cast<Watch*>(listener)->world;
    world->ClientConnected();
    auto* watch = new Watch{{}, world};
    watch->listener.notify = ClientGone;
    wl_client_add_destroy_listener(static_cast<wl_client*>(data), &watch->listener);
}

} // namespace

void DestroyResource(wl_client*, wl_resource* resource)
{
    wl_resource_destroy(resource);
}

// Runs when the last shared pointer goes, be it the pool resource's or a buffer's.
Pool::~Pool()
{
    munmap(memory, size);
    close(fd);
}

struct World::Watchers {
    wl_protocol_logger* logger = nullptr;
    // Lives as long as the World, unlike the Watch objects of the clients, which delete
    // themselves.
    Watch clients{};
};

World::World(wl_display* display) : display(display), watchers(std::make_unique<Watchers>())
{
    compositorGlobal = CreateCompositorGlobal(this);
    shmGlobal = CreateShmGlobal(this);
    xdgOutputGlobal = CreateXdgOutputGlobal(this);
    layerShellGlobal = CreateLayerShellGlobal(this);
    seatGlobal = CreateSeatGlobal(this);
    // Created without a timeout; FramesCommitted arms it.
    frameTimer = wl_event_loop_add_timer(wl_display_get_event_loop(display), FrameTimer, this);
    watchers->logger = wl_display_add_protocol_logger(display, Logged, this);
    watchers->clients.world = this;
    watchers->clients.listener.notify = ClientCreated;
    wl_display_add_client_created_listener(display, &watchers->clients.listener);
}

World::~World()
{
    // The display's list still points into watchers, so the listener is unlinked before that
    // memory goes.
    wl_list_remove(&watchers->clients.listener.link);
    wl_protocol_logger_destroy(watchers->logger);
    wl_event_source_remove(frameTimer);
    for (const std::unique_ptr<Output>& output : outputs) {
        // An output has a timer once it was removed. The source stays after it has fired, so it is
        // taken away here in either case.
        if (output->destroyTimer != nullptr)
            wl_event_source_remove(output->destroyTimer);
        // Null if DestroyTimer has destroyed the global already.
        if (output->global != nullptr)
            wl_global_destroy(output->global);
    }
    for (wl_global* global :
         {compositorGlobal, shmGlobal, xdgOutputGlobal, layerShellGlobal, seatGlobal})
        wl_global_destroy(global);
}

int World::AddOutput(const std::string& name, int width, int height)
{
    auto output = std::make_unique<Output>();
    output->world = this;
    // Ids count from 1 and match the position in outputs: the third output gets id 3 and sits at
    // index 2. Removed outputs stay in the vector, which keeps this true.
    output->record.id = static_cast<int>(outputs.size()) + 1;
    output->record.name = name;
    output->record.width = width;
    output->record.height = height;
    output->record.present = true;
    // The address handed over is that of the heap object, so it holds when the pointer is moved
    // into the vector and when the vector grows.
    output->global = CreateOutputGlobal(this, output.get());
    outputs.push_back(std::move(output));
    return outputs.back()->record.id;
}

// Outputs removed earlier are passed over, so a new output may reuse an old name. Null if none
// matches.
Output* World::Present(const std::string& name)
{
    for (const std::unique_ptr<Output>& output : outputs) {
        if (output->record.present && output->record.name == name)
            return output.get();
    }
    return nullptr;
}

Output* World::FirstPresent()
{
    for (const std::unique_ptr<Output>& output : outputs) {
        if (output->record.present)
            return output.get();
    }
    return nullptr;
}

// False if no present output has the name; an output without surfaces still gives true, as 0
// closed surfaces is a success.
bool World::RemoveOutput(const std::string& name, OutputRemoval how)
{
    const Output* output = Present(name);
    return output != nullptr && RemoveOutputNow(output->record.id, how) >= 0;
}

// Returns how many surfaces it closed, or -1 if the output was removed before. An id that was not
// handed out makes at() throw.
int World::RemoveOutputNow(int id, OutputRemoval how)
{
    Output* output = outputs.at(static_cast<std::size_t>(id) - 1).get();
    if (!output->record.present)
        return -1;
    int closed = 0;
    // The closed events go out before the global's removal is announced. With another kind of
    // removal the surfaces stay open here. CloseLayer does not change the layers list, so the loop
    // may call it.
    if (how == OutputRemoval::ClosedFirst) {
        for (LayerSurface* layer : layers) {
            if (layer->output == output && !layer->closed) {
                CloseLayer(layer);
                ++closed;
            }
        }
    }
    output->record.present = false;
    // Withdraws the global from clients but still accepts a bind already on its way; destroying it
    // at once would turn that bind into an error.
    wl_global_remove(output->global);
    output->destroyTimer =
        wl_event_loop_add_timer(wl_display_get_event_loop(display), DestroyTimer, output);
    wl_event_source_timer_update(output->destroyTimer, kGlobalLingerMs);
    return closed;
}

int World::DestroyTimer(void* data)
{
    auto* output = static_cast<Output*>(data);
    wl_global_destroy(output->global);
    // Tells the destructor that there is nothing left to destroy.
    output->global = nullptr;
    return 0;
}

// Asking again for the same name drops the pictures kept so far and starts a new count.
void World::KeepPictures(const std::string& name, int count)
{
    for (auto& [keptName, pictures] : kept) {
        if (keptName == name) {
            pictures = Kept{count, {}};
            return;
        }
    }
    kept.emplace_back(name, Kept{count, {}});
}

std::vector<CommittedPicture> World::Pictures(const std::string& name)
{
    for (const auto& [keptName, pictures] : kept) {
        if (keptName == name)
            return pictures.pictures;
    }
    return {};
}

void World::PictureCommitted(const Output& output, const Buffer& buffer)
{
    for (auto& [name, pictures] : kept) {
        // Collection stops at the wanted number: with 3 wanted, the fourth and later pictures are
        // dropped and the first three stay.
        if (name != output.record.name ||
            pictures.pictures.size() >= static_cast<std::size_t>(pictures.wanted))
            continue;
        CommittedPicture picture;
        picture.width = buffer.width;
        picture.height = buffer.height;
        picture.pixels.resize(std::size_t(buffer.width) * std::size_t(buffer.height));
        // Copied row by row, as the stride may hold padding: at width 100 and stride 416, 400
        // bytes of each row are taken. The alpha byte is kept here, unlike in ShowBuffer.
        for (std::int32_t y = 0; y < buffer.height; ++y)
            std::memcpy(&picture.pixels[std::size_t(y) * std::size_t(buffer.width)],
                        buffer.Bytes() + std::ptrdiff_t(y) * buffer.stride,
                        std::size_t(buffer.width) * 4);
        pictures.pictures.push_back(std::move(picture));
    }
}

// Returns how many it closed: 0 for an unknown name, and surfaces closed before are not counted
// again.
int World::CloseSurfaces(const std::string& name)
{
    const Output* output = Present(name);
    int closed = 0;
    for (LayerSurface* layer : layers) {
        if (output != nullptr && layer->output == output && !layer->closed) {
            CloseLayer(layer);
            ++closed;
        }
    }
    return closed;
}

// Good for one configure. Entries for the same name are used up in the order they were added, and
// an empty how closes the surface instead of removing the output.
void World::OnFirstConfigure(const std::string& name, std::optional<OutputRemoval> how)
{
    onConfigure.emplace_back(name, how);
}

bool World::ResizeOutput(const std::string& name, int width, int height)
{
    Output* output = Present(name);
    if (output == nullptr)
        return false;
    output->record.width = width;
    output->record.height = height;
    // Clients hear of the new mode first, then of the new surface sizes.
    for (wl_resource* resource : output->resources) {
        wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, width,
                            height, 60000);
        if (wl_resource_get_version(resource) >= WL_OUTPUT_DONE_SINCE_VERSION)
            wl_output_send_done(resource);
    }
    for (LayerSurface* layer : layers) {
        // A surface still waiting for its first configure is left out, since its first commit will
        // use the new size anyway.
        if (layer->output == output && layer->configureSent && !layer->closed)
            ConfigureLayer(layer);
    }
    return true;
}

CommittedPicture World::Picture(const std::string& name)
{
    const Output* output = Present(name);
    CommittedPicture picture;
    // With several open surfaces on the output, the one made last decides the picture; with none
    // it stays empty. A layer can outlive its surface, hence the null check.
    for (const LayerSurface* layer : layers) {
        if (output != nullptr && layer->output == output && !layer->closed &&
            layer->surface != nullptr)
            picture = layer->surface->picture;
    }
    return picture;
}

// Called from LayerCommit, which has made sure that the layer has an output.
void World::Configured(LayerSurface* layer)
{
    const auto due = std::find_if(onConfigure.begin(), onConfigure.end(), [&](const auto& entry) {
        return entry.first == layer->output->record.name;
    });
    if (due == onConfigure.end())
        return;
    // Id and choice are copied out, because the erase invalidates due. Erasing first uses the
    // entry up before it is acted on.
    const int id = layer->output->record.id;
    const std::optional<OutputRemoval> how = due->second;
    onConfigure.erase(due);
    if (how)
        RemoveOutputNow(id, *how);
    else
        CloseLayer(layer);
}

CompositorRecord World::Record() const
{
    CompositorRecord copy = record;
    // Removed outputs are included, with present false, so their counts can still be read.
    for (const std::unique_ptr<Output>& output : outputs)
        copy.outputs.push_back(output->record);
    return copy;
}

void World::FramesCommitted(std::vector<wl_resource*>& callbacks)
{
    if (callbacks.empty())
        return;
    dueFrames.insert(dueFrames.end(), callbacks.begin(), callbacks.end());
    // The callbacks now belong to dueFrames; left in the surface's list, they would be queued
    // again by its next commit.
    callbacks.clear();
    // A running timer is not pushed back: callbacks committed 5 ms after the first ones are
    // answered about 3 ms later, together with them.
    if (!frameTimerArmed) {
        wl_event_source_timer_update(frameTimer, kFrameDelayMs);
        frameTimerArmed = true;
    }
}

int World::FrameTimer(void* data)
{
    static_cast<World*>(data)->AnswerFrames();
    return 0;
}

void World::AnswerFrames()
{
    // Cleared so that the next commit with callbacks arms the timer again.
    frameTimerArmed = false;
    const std::uint32_t now = Milliseconds();
    // Destroying a callback forgets it in dueFrames: the loop runs on a copy.
    const std::vector<wl_resource*> due = std::move(dueFrames);
    dueFrames.clear();
    for (wl_resource* callback : due) {
        wl_callback_send_done(callback, now);
        wl_resource_destroy(callback);
    }
}

// A callback may go before its commit or after it, for instance when its client disconnects, so
// both kinds of list are searched.
void World::ForgetCallback(wl_resource* callback)
{
    Erase(dueFrames, callback);
    for (Surface* surface : surfaces)
        Erase(surface->pendingFrames, callback);
}

void World::SurfaceGone(Surface* surface)
{
    Erase(surfaces, surface);
    // The layer surface is a separate object and may live on without its surface.
    if (surface->layer != nullptr)
        surface->layer->surface = nullptr;
}

// Clears the pointers without a release event, as the buffer's resource is going. Commit then
// finds no held buffer to compare.
void World::BufferGone(Buffer* buffer)
{
    for (Surface* surface : surfaces) {
        if (surface->pendingBuffer == buffer)
            surface->pendingBuffer = nullptr;
        if (surface->buffer == buffer)
            surface->buffer = nullptr;
    }
}

void World::LayerGone(LayerSurface* layer)
{
    Erase(layers, layer);
    // Undoes the count GetLayerSurface made, for a removed output too, whose record stays.
    if (layer->output != nullptr)
        --layer->output->record.surfacesLive;
    if (layer->surface != nullptr)
        layer->surface->layer = nullptr;
}

void World::OutputResourceGone(wl_resource* resource)
{
    for (LayerSurface* layer : layers) {
        // Just the resource pointer is cleared; the layer keeps its output, so counting and
        // closing go on.
        if (layer->outputResource == resource)
            layer->outputResource = nullptr;
    }
    for (const std::unique_ptr<Output>& output : outputs)
        Erase(output->resources, resource);
}

void World::OutputReleased(Output* output, wl_resource* resource)
{
    // Counts releases of an output resource that a layer surface was made with and still names.
    // One release counts once, however many surfaces name it.
    if (std::any_of(layers.begin(), layers.end(),
                    [&](const LayerSurface* layer) { return layer->outputResource == resource; }))
        ++output->record.releasedUnderSurface;
}

} // namespace testcompositor
