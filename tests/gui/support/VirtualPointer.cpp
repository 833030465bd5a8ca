/*
 * Drives a pointer through the wlroots virtual pointer protocol. Connect creates the device on the
 * client's seat, and Move and Click queue events closed by a frame, then call Sent to flush them
 * and wait for the compositor.
 */
#include "VirtualPointer.h"

#include "virtual-pointer-client-protocol.h"

#include <wayland-client.h>

#include <linux/input-event-codes.h>

std::unique_ptr<VirtualPointer> VirtualPointer::Connect(const std::string& socketPath,
                                                        std::string* error)
{
    std::unique_ptr<VirtualPointer> made(new VirtualPointer);
    if (!made->client.Connect(socketPath, zwlr_virtual_pointer_manager_v1_interface,
                              "virtual pointers", error))
        return nullptr;
    made->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(made->client.Manager());
    made->pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(made->manager, made->client.Seat());
    // Creating the pointer returns a proxy at once, so only this round trip shows whether the
    // compositor accepted it.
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
}

bool VirtualPointer::Sent()
{
    return wl_display_roundtrip(client.Display()) >= 0;
}

bool VirtualPointer::Move(double dx, double dy)
{
    // The motion is relative, in 24.8 fixed point: a dx of 1.5 is sent as 384.
    zwlr_virtual_pointer_v1_motion(pointer, time += 10, wl_fixed_from_double(dx),
                                   wl_fixed_from_double(dy));
    zwlr_virtual_pointer_v1_frame(pointer);
    return Sent();
}

bool VirtualPointer::Click()
{
    // Press and release each get a frame and a later time: after one Move at 10, they are stamped
    // 20 and 30.
    zwlr_virtual_pointer_v1_button(pointer, time += 10, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    zwlr_virtual_pointer_v1_button(pointer, time += 10, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    return Sent();
}
