/*
 * Passes a wl_output's scale and name events to the CWaylandOutput registered as listener data,
 * which keeps scale 1 and a name such as "output 7" until they arrive.
 */
#include "WaylandOutput.h"

#include <wayland-client.h>

namespace {

void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              std::int32_t, const char*, const char*, std::int32_t)
{
}

void Mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}

void Done(void*, wl_output*) {}

void Scale(void* data, wl_output*, std::int32_t factor)
{
    static_cast<CWaylandOutput*>(data)->Scaled(factor);
}

void Name(void* data, wl_output*, const char* name)
{
    static_cast<CWaylandOutput*>(data)->Named(name);
}

void Description(void*, wl_output*, const char*) {}

// In the struct's own order; ignored events need an empty handler too, since libwayland aborts on
// a null one.
const wl_output_listener kListener = {Geometry, Mode, Done, Scale, Name, Description};

} // namespace

CWaylandOutput::CWaylandOutput(wl_output* output, std::uint32_t globalName)
    : output(output), globalName(globalName), name("output " + std::to_string(globalName))
{
    wl_output_add_listener(output, &kListener, this);
}

CWaylandOutput::~CWaylandOutput()
{
    // An older binding lacks the release request, so there only the local proxy is destroyed.
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output);
    else
        wl_output_destroy(output);
}
