#pragma once

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>

// Binds a global at the lower of the version offered and the one wanted.
template <typename T>
T* WaylandBind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
               std::uint32_t offered, std::uint32_t wanted)
{
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}
