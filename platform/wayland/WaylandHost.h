#pragma once

#include "HostLoop.h"
#include "LoopSource.h"
#include "WaylandGlobals.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CWaylandOutput;
class CWaylandPlatform;
class CWaylandSeat;
class CWaylandSurfaceOwner;
enum class WaylandLayer;
struct wl_registry;

// The one owner of what background and overlay mode run on: the compositor
// connection and its globals, the outputs as they come and go, each with
// the one layer surface (platform) on it, the seats when input is watched,
// and the host loop, which it serves as the source of the compositor's
// events for every surface. The stop signals are caught from construction
// on.
class CWaylandHost : private CLoopSource {
public:
    CWaylandHost();
    ~CWaylandHost() override;
    CWaylandHost(const CWaylandHost&) = delete;
    CWaylandHost& operator=(const CWaylandHost&) = delete;

    // Connects and learns the globals and the outputs' names and scales.
    // With watchInput, the seats' keyboards, pointers and touch screens too.
    // False, with the cause for the user in *cause, when that fails; mode
    // names what needs the compositor ("background mode").
    bool Open(const std::string& mode, bool watchInput, std::string* cause);
    const CWaylandGlobals& Globals() const { return globals; }
    CHostTimers& Timers() { return loop.Timers(); }
    // Whether the compositor offers a seat, which only a host that watches
    // input binds.
    bool HasSeat() const { return !seats.empty(); }
    // The outputs known so far, ready or not.
    std::vector<const CWaylandOutput*> Outputs() const;

    // A layer surface on output, not yet attached, kept until its output
    // goes, the compositor closes it or it is removed; null when output is
    // not the host's or has one already.
    CWaylandPlatform* AddSurface(const CWaylandOutput& output, WaylandLayer layer);
    void RemoveSurface(const CWaylandPlatform& surface);

    // Runs the surfaces, telling owner of outputs that come and surfaces
    // that go, until a stop signal, a touch of the watched input, the
    // connection's loss or a failed wait, and says which.
    HostEnd Run(CWaylandSurfaceOwner& owner);
    // One turn of that loop, waiting at most longest; empty while the loop
    // would go on.
    std::optional<HostEnd> Turn(CWaylandSurfaceOwner& owner, std::chrono::milliseconds longest);

    // The registry's side.
    void Announced(std::uint32_t name, const char* interface, std::uint32_t version);
    void Withdrawn(std::uint32_t name);

private:
    // An output and the surface on it, which goes first.
    struct Screen {
        std::unique_ptr<CWaylandOutput> output;
        std::unique_ptr<CWaylandPlatform> surface;
    };

    std::optional<HostEnd> Dispatch() override;
    void Paint() override;
    std::optional<HostEnd> PrepareWait(WaitRequest* request) override;
    std::optional<HostEnd> FinishWait(const Readiness& ready) override;

    void BindOutput(std::uint32_t name, std::uint32_t version);
    Screen* ScreenOf(const CWaylandOutput* output, const CWaylandPlatform* surface);
    bool Touched() const;
    // Tells owner what the last events changed.
    void Settle(CWaylandSurfaceOwner& owner);

    CHostLoop loop;
    CWaylandGlobals globals;
    wl_registry* registry = nullptr;
    bool watchInput = false;
    // Outputs announced before every global is known wait here (name,
    // version): an output needs the xdg output manager, announced after it
    // or before.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> unboundOutputs;
    bool globalsKnown = false;
    std::vector<Screen> screens;
    // Withdrawn by the compositor, to go once the owner has let go of their
    // surfaces.
    std::vector<Screen> leaving;
    std::vector<std::unique_ptr<CWaylandSeat>> seats;
    // Whom the loop tells, while it runs.
    CWaylandSurfaceOwner* owner = nullptr;
};
