#include "VirtualPointer.h"

#include "virtual-pointer-client-protocol.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>

#include <cstring>

namespace {

void Global(void* data, wl_registry*, std::uint32_t name, const char* interface,
            std::uint32_t version)
{
    static_cast<VirtualPointer*>(data)->Announced(name, interface, version);
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistry = {Global, GlobalRemove};

} // namespace

std::unique_ptr<VirtualPointer> VirtualPointer::Connect(const std::string& socketPath,
                                                        std::string* error)
{
    std::unique_ptr<VirtualPointer> made(new VirtualPointer);
    made->display = wl_display_connect(socketPath.c_str());
    if (made->display == nullptr) {
        *error = "cannot connect to " + socketPath + ": " + std::strerror(errno);
        return nullptr;
    }
    made->registry = wl_display_get_registry(made->display);
    wl_registry_add_listener(made->registry, &kRegistry, made.get());
    if (wl_display_roundtrip(made->display) < 0) {
        *error = "the compositor at " + socketPath + " broke the connection";
        return nullptr;
    }
    if (made->manager == nullptr || made->seat == nullptr) {
        *error = "the compositor at " + socketPath + " makes no virtual pointers";
        return nullptr;
    }
    made->pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(made->manager, made->seat);
    if (!made->Sent()) {
        *error = "the compositor at " + socketPath + " made no virtual pointer";
        return nullptr;
    }
    return made;
}

VirtualPointer::~VirtualPointer()
{
    if (pointer != nullptr)
        zwlr_virtual_pointer_v1_destroy(pointer);
    if (manager != nullptr)
        zwlr_virtual_pointer_manager_v1_destroy(manager);
    if (seat != nullptr)
        wl_seat_destroy(seat);
    if (registry != nullptr)
        wl_registry_destroy(registry);
    if (display != nullptr)
        wl_display_disconnect(display);
}

void VirtualPointer::Announced(unsigned name, const char* interface, unsigned)
{
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}

bool VirtualPointer::Sent()
{
    return wl_display_roundtrip(display) >= 0;
}

bool VirtualPointer::Move(double dx, double dy)
{
    zwlr_virtual_pointer_v1_motion(pointer, time += 10, wl_fixed_from_double(dx),
                                   wl_fixed_from_double(dy));
    zwlr_virtual_pointer_v1_frame(pointer);
    return Sent();
}

bool VirtualPointer::Click()
{
    zwlr_virtual_pointer_v1_button(pointer, time += 10, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, time += 10, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    return Sent();
}
