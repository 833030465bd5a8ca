#pragma once

class CWaylandOutput;
class CWaylandPlatform;

// What a Wayland host's loop tells the program that draws on its surfaces,
// between one turn's events and its paints.
class CWaylandSurfaceOwner {
public:
    virtual ~CWaylandSurfaceOwner() = default;
    // An output that came after the host opened is known, name and scale;
    // a surface may be added on it.
    virtual void OutputReady(const CWaylandOutput& output) = 0;
    // surface goes once this returns, closed by the compositor or with its
    // output: whatever draws into it must go first.
    virtual void SurfaceGoing(CWaylandPlatform& surface) = 0;
};
