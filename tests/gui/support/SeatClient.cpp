/*
 * Connects to a compositor's socket and binds a seat and the manager interface the caller names.
 * Connect sets wanted first, because the registry's events reach Announced during the roundtrip,
 * which compares against it and fills manager and seat. When a later step fails, the destructor
 * closes the connection.
 */
#include "SeatClient.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstring>

namespace {

void Global(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t)
{
    static_cast<SeatClient*>(data)->Announced(name, interface);
}

// Does nothing, but must be there: libwayland aborts on an event whose handler is null.
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistry = {Global, GlobalRemove};

} // namespace

SeatClient::~SeatClient()
{
    // Proxies go before the display they belong to, since disconnecting frees it.
    if (seat != nullptr)
        wl_seat_destroy(seat);
    if (registry != nullptr)
        wl_registry_destroy(registry);
    if (display != nullptr)
        wl_display_disconnect(display);
}

bool SeatClient::Connect(const std::string& socketPath, const wl_interface& managerInterface,
                         const std::string& devices, std::string* error)
{
    wanted = &managerInterface;
    display = wl_display_connect(socketPath.c_str());
    if (display == nullptr) {
        *error = "cannot connect to " + socketPath + ": " + std::strerror(errno);
        return false;
    }
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, this);
    // One roundtrip is enough: the compositor announces its present globals before it answers the
    // sync.
    if (wl_display_roundtrip(display) < 0) {
        *error = "the compositor at " + socketPath + " broke the connection";
        return false;
    }
    if (manager == nullptr || seat == nullptr) {
        // No device will take it over; the connection goes with this.
        if (manager != nullptr)
            wl_proxy_destroy(static_cast<wl_proxy*>(manager));
        manager = nullptr;
        *error = "the compositor at " + socketPath + " makes no " + devices;
        return false;
    }
    return true;
}

void SeatClient::Announced(unsigned name, const char* interface)
{
    // The first global of each kind is kept and later ones are ignored. Version 1 is one that any
    // announced global supports.
    if (std::strcmp(interface, wanted->name) == 0 && manager == nullptr)
        manager = wl_registry_bind(registry, name, wanted, 1);
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}
