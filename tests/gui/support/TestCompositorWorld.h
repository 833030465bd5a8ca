#pragma once

// The test compositor's objects and globals, all on its thread. Each object
// a client makes lives exactly as long as its resource: made in the request,
// freed in the resource's destroy handler, which also clears every pointer
// other objects hold to it.

#include "TestCompositor.h"

#include <wayland-server-core.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testcompositor {

class World;

// A client's shared memory, mapped once it is handed over.
struct Pool {
    Pool(int fd, void* memory, std::size_t size) : fd(fd), memory(memory), size(size) {}
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    int fd;
    void* memory;
    std::size_t size;
};

struct Buffer {
    World* world = nullptr;
    wl_resource* resource = nullptr;
    // Shared with the pool's resource: a buffer keeps its memory after the
    // pool is destroyed.
    std::shared_ptr<Pool> pool;
    std::int32_t offset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
    // Its pixels as they were committed, while the compositor holds it.
    std::vector<std::uint8_t> held;

    const std::uint8_t* Bytes() const
    {
        return static_cast<const std::uint8_t*>(pool->memory) + offset;
    }
    std::size_t Size() const { return std::size_t(stride) * std::size_t(height); }
};

struct LayerSurface;

// A rectangle of pixels.
struct Box {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct Surface {
    World* world = nullptr;
    wl_resource* resource = nullptr;
    // Double-buffered state, as the requests leave it until a commit.
    bool attached = false;
    Buffer* pendingBuffer = nullptr;
    std::vector<wl_resource*> pendingFrames;
    // Damage in surface units and in buffer pixels, and the buffer's scale.
    std::vector<Box> pendingDamage;
    std::vector<Box> pendingBufferDamage;
    std::int32_t pendingScale = 1;
    // As the last commit left it.
    Buffer* buffer = nullptr;
    std::int32_t scale = 1;
    // What the buffers shown so far left, where they were damaged, and what
    // the surface shows.
    std::vector<std::uint32_t> damaged;
    CommittedPicture picture;
    // Its role, once it has one; a role once given stays.
    LayerSurface* layer = nullptr;
    bool hadRole = false;
};

struct Output {
    World* world = nullptr;
    OutputRecord record;
    std::int32_t scale = 1;
    // Null once removed and destroyed; removed first, destroyed a while
    // later, as clients may bind it until they have heard it went.
    wl_global* global = nullptr;
    wl_event_source* destroyTimer = nullptr;
    std::vector<wl_resource*> resources;
};

struct LayerSurface {
    World* world = nullptr;
    wl_resource* resource = nullptr;
    Surface* surface = nullptr;
    // Kept after its global goes; the client's handle of it is null once
    // that resource is destroyed.
    Output* output = nullptr;
    wl_resource* outputResource = nullptr;
    // As asked for; committed with the surface.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t anchor = 0;
    // Configures sent and not yet acknowledged, oldest first.
    std::vector<std::uint32_t> unacked;
    bool configureSent = false;
    bool acked = false;
    bool closed = false;
};

class World {
public:
    explicit World(wl_display* display);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The test's commands.
    int AddOutput(const std::string& name, int width, int height);
    bool RemoveOutput(const std::string& name, OutputRemoval how);
    int RemoveOutputNow(int id, OutputRemoval how);
    int CloseSurfaces(const std::string& name);
    bool ResizeOutput(const std::string& name, int width, int height);
    CommittedPicture Picture(const std::string& name);
    void KeepPictures(const std::string& name, int count);
    std::vector<CommittedPicture> Pictures(const std::string& name);
    // The output goes (how), or with none only the surface is closed.
    void OnFirstConfigure(const std::string& name, std::optional<OutputRemoval> how);
    CompositorRecord Record() const;

    // For the protocol's handlers.
    wl_display* Display() const { return display; }
    std::uint32_t NextSerial() { return ++serial; }
    Output* Present(const std::string& name);
    // Where a layer surface that names no output goes; null when none is.
    Output* FirstPresent();
    // A layer surface got its first configure.
    void Configured(LayerSurface* layer);
    // A buffer committed on a layer surface on output: its picture, if the
    // test wants it.
    void PictureCommitted(const Output& output, const Buffer& buffer);
    // Frame callbacks of a commit, answered soon from the loop.
    void FramesCommitted(std::vector<wl_resource*>& callbacks);
    void ForgetCallback(wl_resource* callback);
    void SurfaceMade(Surface* surface) { surfaces.push_back(surface); }
    void SurfaceGone(Surface* surface);
    void BufferGone(Buffer* buffer);
    void LayerMade(LayerSurface* layer) { layers.push_back(layer); }
    void LayerGone(LayerSurface* layer);
    void OutputResourceGone(wl_resource* resource);
    // A client let go of resource (one of output's): counted when a layer
    // surface made on it still lives.
    void OutputReleased(Output* output, wl_resource* resource);
    // A protocol error the server sent, and a client that connected or went.
    void ErrorSent(const std::string& text) { record.protocolErrors.push_back(text); }
    void ClientConnected() { ++record.clientsConnected; }
    void ClientGone() { ++record.clientsGone; }

private:
    void AnswerFrames();
    static int FrameTimer(void* data);
    static int DestroyTimer(void* data);

    // The protocol logger and the listener for new clients.
    struct Watchers;

    wl_display* display;
    std::unique_ptr<Watchers> watchers;
    std::uint32_t serial = 0;
    wl_global* compositorGlobal = nullptr;
    wl_global* shmGlobal = nullptr;
    wl_global* xdgOutputGlobal = nullptr;
    wl_global* layerShellGlobal = nullptr;
    wl_global* seatGlobal = nullptr;
    wl_event_source* frameTimer = nullptr;
    bool frameTimerArmed = false;
    std::vector<wl_resource*> dueFrames;
    std::vector<std::unique_ptr<Output>> outputs;
    std::vector<Surface*> surfaces;
    std::vector<LayerSurface*> layers;
    // Pictures wanted and kept, by output name.
    struct Kept {
        int wanted = 0;
        std::vector<CommittedPicture> pictures;
    };
    std::vector<std::pair<std::string, Kept>> kept;
    // What becomes of outputs at their first configure, by name: an output
    // may be armed before it comes, since a quick client configures a new
    // output's surface before the test could arm it.
    std::vector<std::pair<std::string, std::optional<OutputRemoval>>> onConfigure;
    // What Record() copies, apart from the outputs' records.
    CompositorRecord record;
};

// What a resource stands for, as it was given when the resource was made.
template <typename T>
T* DataOf(wl_resource* resource)
{
    return static_cast<T*>(wl_resource_get_user_data(resource));
}

// The destroy request of every interface here that has nothing else to let
// go of.
void DestroyResource(wl_client*, wl_resource* resource);

// The globals, one file each side of the protocol.
wl_global* CreateCompositorGlobal(World* world);
wl_global* CreateShmGlobal(World* world);
wl_global* CreateOutputGlobal(World* world, Output* output);
wl_global* CreateXdgOutputGlobal(World* world);
wl_global* CreateLayerShellGlobal(World* world);
wl_global* CreateSeatGlobal(World* world);

// A buffer's pixels onto the surface's picture, within the damage.
void ShowBuffer(Surface* surface, const Buffer& buffer, const std::vector<Box>& damage);

// The layer surface's part of a commit of its wl_surface, before the
// surface's state is applied: false when that was a protocol error.
bool LayerCommit(LayerSurface* layer, bool bufferAttached);
// After it, with the buffer it shows now, and whether the one it held
// until then had changed since its commit.
void LayerCommitted(LayerSurface* layer, const Buffer* buffer, bool newBuffer, bool heldChanged);
// Sends closed, once.
void CloseLayer(LayerSurface* layer);
// Sends a configure of the size asked for, or where that is 0 its output's.
void ConfigureLayer(LayerSurface* layer);

} // namespace testcompositor
