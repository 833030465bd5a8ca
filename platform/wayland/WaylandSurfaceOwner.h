#pragma once

class CWaylandOutput;
class CWaylandPlatform;

// What a Wayland host's loop tells the program that keeps a surface on each
// output, between one turn's events and its paints. Each may destroy
// surfaces and make new ones.
class CWaylandSurfaceOwner {
public:
    virtual ~CWaylandSurfaceOwner() = default;
    // An output that came after the host opened is known, name and scale.
    virtual void OutputReady(const CWaylandOutput& output) = 0;
    // output goes once this returns: whatever is on it must go first.
    virtual void OutputGone(const CWaylandOutput& output) = 0;
    // The compositor will not show platform's surface again.
    virtual void SurfaceClosed(CWaylandPlatform& platform) = 0;
};
