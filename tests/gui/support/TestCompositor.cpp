// The test compositor's thread: its socket, its loop, and the test's
// commands, which run there between two dispatches.

#include "TestCompositor.h"

#include "TestCompositorWorld.h"

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

using testcompositor::World;

namespace {

// The name is fixed, so each compositor needs a runtime directory of its own: bind fails on a path
// that exists.
constexpr const char* kSocketName = "wayland-test";

} // namespace

// What the test's threads and the compositor's thread share. The mutex guards only tasks; once the
// thread runs, display, world and wakeSource are used there alone, and other threads reach them
// through Call.
struct TestCompositor::Shared {
    wl_display* display = nullptr;
    std::unique_ptr<World> world;
    // Written to wake the loop for the tasks.
    int wake = -1;
    wl_event_source* wakeSource = nullptr;
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
    // Set by a task, so on the thread that reads it, and needs no lock.
    bool stopping = false;
    std::thread thread;

    static int RunTasks(int fd, std::uint32_t, void* data)
    {
        std::uint64_t count = 0;
        // Reading resets the counter; left as it is, it would keep the descriptor readable and the
        // loop spinning. It comes before the swap: a task queued after the swap writes to the
        // counter after this read, and so wakes the loop again.
        if (read(fd, &count, sizeof(count)) < 0 && errno != EAGAIN)
            return 0;
        auto* shared = static_cast<Shared*>(data);
        std::vector<std::function<void()>> due;
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            // Taken out under the lock but run without it, so other threads can queue tasks while
            // these run.
            due.swap(shared->tasks);
        }
        for (const std::function<void()>& task : due)
            task();
        return 0;
    }
};

std::unique_ptr<TestCompositor> TestCompositor::Start(const std::string& runtimeDir,
                                                      std::string* error)
{
    std::unique_ptr<TestCompositor> compositor(new TestCompositor);
    compositor->shared = std::make_unique<Shared>();
    Shared& shared = *compositor->shared;
    compositor->socket = kSocketName;
    compositor->socketPath = runtimeDir + "/" + kSocketName;

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Keeps room for the terminating null, which the strcpy below relies on.
    if (compositor->socketPath.size() >= sizeof(address.sun_path)) {
        *error = "the socket's path is too long: " + compositor->socketPath;
        return nullptr;
    }
    std::strcpy(address.sun_path, compositor->socketPath.c_str());
    // The socket listens before Start returns, so a client started right afterwards can connect
    // and wait in the queue until the loop takes it.
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening < 0 ||
        ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listening, 16) != 0) {
        *error = "cannot listen on " + compositor->socketPath + ": " + std::strerror(errno);
        if (listening >= 0)
            close(listening);
        return nullptr;
    }
    shared.display = wl_display_create();
    // The display owns the socket from here on.
    if (shared.display == nullptr || wl_display_add_socket_fd(shared.display, listening) != 0) {
        *error = "libwayland-server would not take the socket";
        close(listening);
        if (shared.display != nullptr)
            wl_display_destroy(shared.display);
        return nullptr;
    }
    shared.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    shared.world = std::make_unique<World>(shared.display);
    shared.wakeSource = wl_event_loop_add_fd(wl_display_get_event_loop(shared.display), shared.wake,
                                             WL_EVENT_READABLE, Shared::RunTasks, &shared);
    // Comes last: display, world and wake source must be in place before the loop uses them. The
    // raw pointer stays good when the unique_ptr is handed to the caller, as the object itself
    // does not move.
    shared.thread = std::thread(&TestCompositor::Loop, compositor.get());
    return compositor;
}

TestCompositor::~TestCompositor()
{
    // Not running when Start failed before the thread.
    if (shared->thread.joinable()) {
        // Going through Call also wakes the loop, which otherwise could sleep in its dispatch
        // without end and never see the flag.
        Call([this](World&) { shared->stopping = true; });
        shared->thread.join();
    }
    if (shared->wake >= 0)
        close(shared->wake);
    // The path was bound here and not by libwayland, so its file is removed here.
    unlink(socketPath.c_str());
}

void TestCompositor::Loop()
{
    wl_event_loop* loop = wl_display_get_event_loop(shared->display);
    while (!shared->stopping) {
        // Events from tasks and handlers wait in buffers. They have to go out before the dispatch,
        // which blocks without a time limit, or clients would not hear of them until something
        // else woke the loop.
        wl_display_flush_clients(shared->display);
        wl_event_loop_dispatch(loop, -1);
    }
    wl_display_flush_clients(shared->display);
    // Clients first: their objects' handlers still tell the world.
    wl_display_destroy_clients(shared->display);
    // The world was built on the display and the wake source sits in the display's event loop, so
    // both go before the display.
    shared->world.reset();
    wl_event_source_remove(shared->wakeSource);
    wl_display_destroy(shared->display);
}

// Must not be called from within a task: the compositor's thread would then wait for itself.
void TestCompositor::Call(const std::function<void(World&)>& task)
{
    std::promise<void> done;
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        // Captures by reference, which holds only because Call stays until the task has run.
        shared->tasks.push_back([&] {
            task(*shared->world);
            done.set_value();
        });
    }
    const std::uint64_t one = 1;
    // Only a full counter fails, and then the loop is awake anyway.
    [[maybe_unused]] const ssize_t written = write(shared->wake, &one, sizeof(one));
    done.get_future().wait();
}

int TestCompositor::AddOutput(const std::string& name, int width, int height)
{
    int id = 0;
    // The result is written on the compositor's thread; waiting for the promise makes it visible
    // here. The commands below return theirs in the same way.
    Call([&](World& world) { id = world.AddOutput(name, width, height); });
    return id;
}

bool TestCompositor::RemoveOutput(const std::string& name, OutputRemoval how)
{
    bool removed = false;
    Call([&](World& world) { removed = world.RemoveOutput(name, how); });
    return removed;
}

int TestCompositor::AddAndRemoveOutput(const std::string& name, int width, int height)
{
    int id = 0;
    // One task for both steps: with two, the loop could flush between them and a client would see
    // the output come before it goes.
    Call([&](World& world) {
        id = world.AddOutput(name, width, height);
        world.RemoveOutputNow(id, OutputRemoval::ClosedFirst);
    });
    return id;
}

void TestCompositor::RemoveOnFirstConfigure(const std::string& name, OutputRemoval how)
{
    Call([&](World& world) { world.OnFirstConfigure(name, how); });
}

void TestCompositor::CloseOnFirstConfigure(const std::string& name)
{
    // No removal given means that only the surface is closed.
    Call([&](World& world) { world.OnFirstConfigure(name, std::nullopt); });
}

int TestCompositor::CloseSurfaces(const std::string& name)
{
    int closed = 0;
    Call([&](World& world) { closed = world.CloseSurfaces(name); });
    return closed;
}

bool TestCompositor::ResizeOutput(const std::string& name, int width, int height)
{
    bool resized = false;
    Call([&](World& world) { resized = world.ResizeOutput(name, width, height); });
    return resized;
}

CommittedPicture TestCompositor::Picture(const std::string& name)
{
    CommittedPicture picture;
    Call([&](World& world) { picture = world.Picture(name); });
    return picture;
}

void TestCompositor::KeepPictures(const std::string& name, int count)
{
    Call([&](World& world) { world.KeepPictures(name, count); });
}

std::vector<CommittedPicture> TestCompositor::Pictures(const std::string& name)
{
    std::vector<CommittedPicture> pictures;
    Call([&](World& world) { pictures = world.Pictures(name); });
    return pictures;
}

CompositorRecord TestCompositor::Record()
{
    CompositorRecord record;
    // Copied within one task, so the counts belong together and later events do not change them.
    Call([&](World& world) { record = world.Record(); });
    return record;
}

bool TestCompositor::WaitUntil(const std::function<bool(const CompositorRecord&)>& condition,
                               std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The condition runs on the caller's thread with a copy of the record, so it may itself
        // give the compositor commands.
        if (condition(Record()))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

OutputRecord CompositorRecord::OutputById(int id) const
{
    for (const OutputRecord& output : outputs) {
        if (output.id == id)
            return output;
    }
    // An unknown id gives the defaults: id 0, not present and no frames.
    return OutputRecord{};
}

int CompositorRecord::TotalFrames() const
{
    int frames = 0;
    // Outputs already removed keep their records and still count here.
    for (const OutputRecord& output : outputs)
        frames += output.frames;
    return frames;
}

int CompositorRecord::SurfacesLive() const
{
    int live = 0;
    for (const OutputRecord& output : outputs)
        live += output.surfacesLive;
    return live;
}
