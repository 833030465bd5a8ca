/*
 * Keeps one Wayland connection, its outputs and the surfaces on them, and serves the event loop.
 * Open learns the globals and outputs; Run or Turn then has the loop call back into Dispatch,
 * Paint, PrepareWait and FinishWait. Registry events only record outputs, in screens when added
 * and in leaving when withdrawn; Settle later acts on these records and tells the owner, outside
 * the event handlers. A Screen holds an output and at most one surface, so the two move between
 * the lists together.
 */
#include "WaylandHost.h"

#include "PollWaiter.h"
#include "WaylandBind.h"
#include "WaylandOutput.h"
#include "WaylandPlatform.h"
#include "WaylandSeat.h"
#include "WaylandSurfaceOwner.h"
#include "WaylandTrace.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>

namespace {

void Global(void* data, wl_registry*, std::uint32_t name, const char* interface,
            std::uint32_t version)
{
    static_cast<CWaylandHost*>(data)->Announced(name, interface, version);
}

void GlobalRemove(void* data, wl_registry*, std::uint32_t name)
{
    static_cast<CWaylandHost*>(data)->Withdrawn(name);
}

const wl_registry_listener kRegistry = {Global, GlobalRemove};

} // namespace

CWaylandHost::CWaylandHost() : loop(std::make_unique<CPollWaiter>()) {}

CWaylandHost::~CWaylandHost()
{
    // All that uses the connection goes in this body. The globals member is destroyed after it and
    // disconnects then.
    loop.Timers().Clear();
    seats.clear();
    leaving.clear();
    screens.clear();
    if (registry != nullptr)
        wl_registry_destroy(registry);
}

bool CWaylandHost::Open(const std::string& mode, bool watch, std::string* cause)
{
    // Set before the first round trip, during which seats are announced and either bound or passed
    // over.
    watchInput = watch;
    if (!globals.Connect(mode, cause))
        return false;
    registry = wl_display_get_registry(globals.Display());
    wl_registry_add_listener(registry, &kRegistry, this);
    // The first answer brings the globals, the second what the outputs
    // bound then say about themselves.
    if (!globals.Roundtrip()) {
        *cause = "the Wayland connection failed: " + globals.ConnectionError();
        return false;
    }
    // Outputs announced earlier were held back, because the output manager they are made with may
    // be announced after them. From here on Announced binds outputs at once.
    globalsKnown = true;
    for (const auto& [name, version] : unboundOutputs)
        BindOutput(name, version);
    unboundOutputs.clear();
    if (!globals.Roundtrip()) {
        *cause = "the Wayland connection failed: " + globals.ConnectionError();
        return false;
    }
    if (globals.Compositor() == nullptr || globals.Shm() == nullptr) {
        *cause = "the Wayland compositor offers no wl_compositor (version 4) or no wl_shm";
        return false;
    }
    // The program makes its first surfaces on these itself.
    for (const Screen& screen : screens) {
        // An output that is not ready stays unmarked, and Settle gives it to the owner through
        // OutputReady once it is.
        if (screen.output->Ready())
            screen.output->MarkAnnounced();
    }
    return true;
}

std::vector<const CWaylandOutput*> CWaylandHost::Outputs() const
{
    std::vector<const CWaylandOutput*> outputs;
    for (const Screen& screen : screens)
        outputs.push_back(screen.output.get());
    return outputs;
}

void CWaylandHost::Announced(std::uint32_t name, const char* interface, std::uint32_t version)
{
    const std::string what = interface;
    if (globals.Bind(registry, name, what, version))
        return;
    // Without watchInput no seat is bound, so seats stays empty and Touched is false.
    if (what == wl_seat_interface.name && watchInput)
        seats.push_back(std::make_unique<CWaylandSeat>(
            WaylandBind<wl_seat>(registry, name, &wl_seat_interface, version, 4)));
    else if (what == wl_output_interface.name && globalsKnown)
        BindOutput(name, version);
    else if (what == wl_output_interface.name)
        unboundOutputs.emplace_back(name, version);
}

void CWaylandHost::BindOutput(std::uint32_t name, std::uint32_t version)
{
    Screen screen;
    screen.output = std::make_unique<CWaylandOutput>(
        globals.Display(), WaylandBind<wl_output>(registry, name, &wl_output_interface, version, 4),
        name, globals.XdgOutputs());
    screens.push_back(std::move(screen));
}

void CWaylandHost::Withdrawn(std::uint32_t name)
{
    // An output can be withdrawn before it was bound. Left in this list, its name would be bound
    // after the output had gone.
    unboundOutputs.erase(std::remove_if(unboundOutputs.begin(), unboundOutputs.end(),
                                        [&](const auto& output) { return output.first == name; }),
                         unboundOutputs.end());
    const auto gone = std::find_if(screens.begin(), screens.end(), [&](const Screen& screen) {
        return screen.output->GlobalName() == name;
    });
    // The names of other globals come here too and match no screen.
    if (gone == screens.end())
        return;
    // Its surface still names it: it goes once the owner has let go of that.
    leaving.push_back(std::move(*gone));
    // Only the emptied entry goes. The output itself keeps its address behind its unique_ptr, so
    // pointers to it stay valid.
    screens.erase(gone);
}

// Looks in leaving too, since a withdrawn output's surface may still be asked for. A null output
// matches nothing, as each Screen has one; a null surface would match screens without any, so it
// is ruled out. The result is valid only until either list changes.
CWaylandHost::Screen* CWaylandHost::ScreenOf(const CWaylandOutput* output,
                                             const CWaylandPlatform* surface)
{
    for (std::vector<Screen>* list : {&screens, &leaving}) {
        for (Screen& screen : *list) {
            if (screen.output.get() == output ||
                (surface != nullptr && screen.surface.get() == surface))
                return &screen;
        }
    }
    return nullptr;
}

CWaylandPlatform* CWaylandHost::AddSurface(const CWaylandOutput& output, WaylandLayer layer)
{
    Screen* screen = ScreenOf(&output, nullptr);
    // Null for an unknown output or one that has a surface already. The host owns what it returns:
    // the pointer is good until RemoveSurface, until SurfaceGoing has returned, or until the host
    // is destroyed.
    if (screen == nullptr || screen->surface != nullptr)
        return nullptr;
    screen->surface = std::make_unique<CWaylandPlatform>(globals, loop.Timers(), output, layer);
    return screen->surface.get();
}

void CWaylandHost::RemoveSurface(const CWaylandPlatform& surface)
{
    if (Screen* screen = ScreenOf(nullptr, &surface))
        screen->surface.reset();
}

bool CWaylandHost::Touched() const
{
    return std::any_of(seats.begin(), seats.end(),
                       [](const std::unique_ptr<CWaylandSeat>& seat) { return seat->Touched(); });
}

void CWaylandHost::Settle(CWaylandSurfaceOwner& told)
{
    // By index: the owner's answers make surfaces, and the round trips that
    // takes may withdraw outputs.
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (screens[i].surface != nullptr && screens[i].surface->Closed()) {
            told.SurfaceGoing(*screens[i].surface);
            screens[i].surface.reset();
        }
    }
    while (!leaving.empty()) {
        // Taken off the list before the owner is told, so outputs withdrawn meanwhile can join
        // leaving without disturbing this one. Its surface and output are destroyed when this pass
        // of the loop ends, after SurfaceGoing.
        Screen screen = std::move(leaving.back());
        leaving.pop_back();
        // One that went before it was ready was never announced either.
        if (screen.output->Announced())
            WaylandTrace().Line(screen.output->Name() + ": output gone");
        if (screen.surface != nullptr)
            told.SurfaceGoing(*screen.surface);
    }
    for (std::size_t i = 0; i < screens.size(); ++i) {
        CWaylandOutput& output = *screens[i].output;
        if (!output.Ready())
            continue;
        if (!output.Announced()) {
            // Marked first, so the owner is told of an output once. The change is used up as well,
            // so the next pass does not report as a change what the owner learns with the output.
            output.MarkAnnounced();
            output.TakeChange();
            WaylandTrace().Line(output.Name() + ": new output");
            told.OutputReady(output);
        } else if (output.TakeChange() && screens[i].surface != nullptr) {
            screens[i].surface->OutputChanged();
        }
    }
}

HostEnd CWaylandHost::Run(CWaylandSurfaceOwner& told)
{
    // Dispatch uses owner without a check, so it is set for as long as the loop may call back, and
    // only then.
    owner = &told;
    const HostEnd end = loop.Run(*this);
    owner = nullptr;
    return end;
}

std::optional<HostEnd> CWaylandHost::Turn(CWaylandSurfaceOwner& told,
                                          std::chrono::milliseconds longest)
{
    owner = &told;
    const std::optional<HostEnd> end = loop.Turn(*this, longest);
    owner = nullptr;
    return end;
}

std::optional<HostEnd> CWaylandHost::Dispatch()
{
    // Runs the handlers of events already read; it does not read the socket, which FinishWait
    // does.
    if (wl_display_dispatch_pending(globals.Display()) < 0)
        return HostEnd::ConnectionLost;
    // Comes before Settle, so that no surface is made or changed once input ends the run.
    if (Touched())
        return HostEnd::Touched;
    Settle(*owner);
    return std::nullopt;
}

void CWaylandHost::Paint()
{
    // Surfaces of withdrawn outputs stay in leaving until Settle removes them and are still asked
    // to paint.
    for (std::vector<Screen>* list : {&screens, &leaving}) {
        for (Screen& screen : *list) {
            if (screen.surface != nullptr)
                screen.surface->PaintIfReady();
        }
    }
}

std::optional<HostEnd> CWaylandHost::PrepareWait(WaitRequest* request)
{
    wl_display* display = globals.Display();
    // Events read while painting wait in the queue, where a wait cannot see
    // them: handled first.
    if (wl_display_prepare_read(display) != 0) {
        request->queued = true;
        return std::nullopt;
    }
    request->descriptor = wl_display_get_fd(display);
    // Requests must leave before the wait, or the answer waited for may never come. EAGAIN means
    // the socket is full: the rest stays buffered, and the wait is told that writing is blocked.
    // Other errors end the connection.
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            return HostEnd::ConnectionLost;
        }
        request->writeBlocked = true;
    }
    return std::nullopt;
}

std::optional<HostEnd> CWaylandHost::FinishWait(const Readiness& ready)
{
    wl_display* display = globals.Display();
    // This only queues the events; their handlers run in the next Dispatch. Input is looked at
    // before a hang-up, so that the compositor's last words, such as a protocol error, are still
    // read.
    if (ready.input)
        return wl_display_read_events(display) < 0 ? std::optional(HostEnd::ConnectionLost)
                                                   : std::nullopt;
    // With nothing to read, the announced read is called off; otherwise the display would go on
    // counting this thread as a reader.
    wl_display_cancel_read(display);
    if (ready.hungUp)
        return HostEnd::ConnectionLost;
    return std::nullopt;
}
