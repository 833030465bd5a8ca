// Linked into the sanitizer build's test programs that run Qt on Wayland in
// their own process. libwayland-client 1.21 can lose a proxy the caller has
// destroyed: an event read before the destroy, naming the proxy as an
// argument, holds a reference to it, and when that event is dispatched after
// the destroy the argument is cleared without the reference being dropped.
// The proxy is then unreachable for good, and the leak checker reports it
// under the library's own proxy_create, where the stack ends (the library
// keeps no frame pointers), so no suppression could tell it from a proxy
// someone forgot to destroy. A destroyed proxy is the library's to free: each
// is marked for the checker to pass over, while every proxy never destroyed
// is still reported once its connection closes.
//
// Both calls below take the place of the library's own, which calls them
// through its procedure linkage table too, so its generated destructor
// requests come here as well.

#include <sanitizer/lsan_interface.h>
#include <wayland-client-core.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

template <typename Function>
Function* Next(const char* name)
{
    void* const next = dlsym(RTLD_NEXT, name);
    if (!next) {
        std::fprintf(stderr, "DestroyedWaylandProxies: no %s after this program: %s\n", name,
                     dlerror());
        std::abort();
    }
    return reinterpret_cast<Function*>(next);
}

} // namespace

extern "C" {

void wl_proxy_destroy(struct wl_proxy* proxy)
{
    static auto* const next = Next<void(struct wl_proxy*)>("wl_proxy_destroy");
    __lsan_ignore_object(proxy);
    next(proxy);
}

struct wl_proxy* wl_proxy_marshal_array_flags(struct wl_proxy* proxy, uint32_t opcode,
                                              const struct wl_interface* interface,
                                              uint32_t version, uint32_t flags,
                                              union wl_argument* args)
{
    static auto* const next =
        Next<struct wl_proxy*(struct wl_proxy*, uint32_t, const struct wl_interface*, uint32_t,
                              uint32_t, union wl_argument*)>("wl_proxy_marshal_array_flags");
    if (flags & WL_MARSHAL_FLAG_DESTROY)
        __lsan_ignore_object(proxy);
    return next(proxy, opcode, interface, version, flags, args);
}
}
