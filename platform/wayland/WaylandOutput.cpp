/*
 * Collects what the compositor says about one output, through C listener tables whose functions
 * forward to the object passed as data. A scale event only fills pendingScale. Until the object is
 * ready, the answer to the constructor's sync puts that value in force; afterwards a wl_output
 * done event does, and raises changed when the value differs. Names from wl_output and xdg-output
 * land in the same string, so the later one stands.
 */
#include "WaylandOutput.h"

#include "xdg-output-client-protocol.h"

#include <wayland-client.h>

namespace {

void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              std::int32_t, const char*, const char*, std::int32_t)
{
}

void Mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}

void Done(void* data, wl_output*)
{
    static_cast<CWaylandOutput*>(data)->Done();
}

void Scale(void* data, wl_output*, std::int32_t factor)
{
    static_cast<CWaylandOutput*>(data)->Scaled(factor);
}

void Name(void* data, wl_output*, const char* name)
{
    static_cast<CWaylandOutput*>(data)->Named(name);
}

void Description(void*, wl_output*, const char*) {}

// Entries stand in the protocol's event order. Events of no interest still need a function, since
// libwayland aborts on an event whose entry is null.
const wl_output_listener kListener = {Geometry, Mode, Done, Scale, Name, Description};

void XdgPosition(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}

void XdgSize(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}

void XdgDone(void*, zxdg_output_v1*) {}

void XdgName(void* data, zxdg_output_v1*, const char* name)
{
    static_cast<CWaylandOutput*>(data)->Named(name);
}

void XdgDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgListener = {XdgPosition, XdgSize, XdgDone, XdgName,
                                              XdgDescription};

void Answered(void* data, wl_callback*, std::uint32_t)
{
    static_cast<CWaylandOutput*>(data)->Answered();
}

const wl_callback_listener kSyncListener = {Answered};

} // namespace

CWaylandOutput::CWaylandOutput(wl_display* display, wl_output* output, std::uint32_t globalName,
                               zxdg_output_manager_v1* xdgOutputs)
    : output(output), globalName(globalName), name("output " + std::to_string(globalName))
{
    wl_output_add_listener(output, &kListener, this);
    if (xdgOutputs != nullptr) {
        xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs, output);
        zxdg_output_v1_add_listener(xdgOutput, &kXdgListener, this);
    }
    // The compositor answers in order: once this sync is done, so are the
    // output's first events, name and scale among them, whatever the
    // versions say about which done event closes them.
    sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &kSyncListener, this);
}

CWaylandOutput::~CWaylandOutput()
{
    if (sync != nullptr)
        wl_callback_destroy(sync);
    if (xdgOutput != nullptr)
        zxdg_output_v1_destroy(xdgOutput);
    // The release request exists only from version 3 on; for an older binding just the client's
    // proxy can be destroyed.
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output);
    else
        wl_output_destroy(output);
}

bool CWaylandOutput::TakeChange()
{
    const bool was = changed;
    changed = false;
    return was;
}

void CWaylandOutput::Done()
{
    // Compared before scale is overwritten: going from 1 to 2 raises changed once, and a repeated
    // 2 leaves it alone.
    if (ready && pendingScale != scale)
        changed = true;
    if (ready)
        scale = pendingScale;
}

void CWaylandOutput::Answered()
{
    // Cleared after destroying, so that the destructor does not destroy it again. The first scale
    // is taken without raising changed.
    wl_callback_destroy(sync);
    sync = nullptr;
    scale = pendingScale;
    ready = true;
}
