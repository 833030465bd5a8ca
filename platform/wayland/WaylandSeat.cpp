/*
 * Listens to what one seat offers, opens its keyboard, pointer and touch as they appear, and folds
 * their events into the single flag that Touched reports. The C callbacks get the CWaylandSeat as
 * their data pointer and forward to its public methods. Key and button presses, scrolling and
 * touch-downs set the flag at once, while pointer motion must first get past the slack. Nothing
 * here clears the flag again.
 */
#include "WaylandSeat.h"

#include <wayland-client.h>

#include <unistd.h>

namespace {

CWaylandSeat* Seat(void* data)
{
    return static_cast<CWaylandSeat*>(data);
}

// Wayland's 24.8 fixed point: a raw 2560 becomes 10.0.
double Units(wl_fixed_t value)
{
    return wl_fixed_to_double(value);
}

void Capabilities(void* data, wl_seat*, std::uint32_t capabilities)
{
    Seat(data)->Capabilities(capabilities);
}

// Handlers with nothing to do still need an entry: libwayland aborts when an event arrives for a
// null one.
void SeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {Capabilities, SeatName};

void Keymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t)
{
    // The descriptor is the receiver's to close: left open, one would leak with each keymap sent.
    close(fd);
}

void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}

void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}

void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state)
{
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
        Seat(data)->Touch();
}

void Modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t)
{
}

void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

const wl_keyboard_listener kKeyboardListener = {Keymap, KeyboardEnter, KeyboardLeave,
                                                Key,    Modifiers,     RepeatInfo};

void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface*, wl_fixed_t x,
                  wl_fixed_t y)
{
    Seat(data)->PointerEntered(pointer, serial, Units(x), Units(y));
}

// Leaves entered set: motion comes only between an enter and a leave, and the next enter sets a
// new start.
void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}

void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    Seat(data)->PointerMoved(Units(x), Units(y));
}

void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
            std::uint32_t state)
{
    if (state == WL_POINTER_BUTTON_STATE_PRESSED)
        Seat(data)->Touch();
}

void Axis(void* data, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t)
{
    Seat(data)->Touch();
}

// The seat is bound at version 4: the events of later versions never come.
const wl_pointer_listener kPointerListener = {
    PointerEnter, PointerLeave, Motion, Button, Axis, nullptr, nullptr, nullptr, nullptr, nullptr};

void TouchDown(void* data, wl_touch*, std::uint32_t, std::uint32_t, wl_surface*, std::int32_t,
               wl_fixed_t, wl_fixed_t)
{
    Seat(data)->Touch();
}

void TouchUp(void*, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t) {}

void TouchMotion(void*, wl_touch*, std::uint32_t, std::int32_t, wl_fixed_t, wl_fixed_t) {}

void TouchFrame(void*, wl_touch*) {}

void TouchCancel(void*, wl_touch*) {}

const wl_touch_listener kTouchListener = {TouchDown,   TouchUp, TouchMotion, TouchFrame,
                                          TouchCancel, nullptr, nullptr};

// release tells the compositor and frees the proxy, but exists only from version releaseSince on;
// destroy frees the client's side alone. The pointer is nulled so that a second call does nothing
// and Capabilities can open the device anew.
template <typename Device>
void Let(Device*& device, void (*release)(Device*), void (*destroy)(Device*),
         std::uint32_t releaseSince)
{
    if (device == nullptr)
        return;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(device)) >= releaseSince)
        release(device);
    else
        destroy(device);
    device = nullptr;
}

} // namespace

CWaylandSeat::CWaylandSeat(wl_seat* seat) : seat(seat)
{
    wl_seat_add_listener(seat, &kSeatListener, this);
}

CWaylandSeat::~CWaylandSeat()
{
    Let(keyboard, wl_keyboard_release, wl_keyboard_destroy, WL_KEYBOARD_RELEASE_SINCE_VERSION);
    Let(pointer, wl_pointer_release, wl_pointer_destroy, WL_POINTER_RELEASE_SINCE_VERSION);
    Let(touch, wl_touch_release, wl_touch_destroy, WL_TOUCH_RELEASE_SINCE_VERSION);
    // At version 4 the devices, whose release came with version 3, are released above, while the
    // seat, whose release came with 5, is only destroyed.
    if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat);
    else
        wl_seat_destroy(seat);
}

void CWaylandSeat::Capabilities(std::uint32_t capabilities)
{
    // The event carries the full set, not a change: a device already open is kept, one no longer
    // offered is let go.
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool hasTouch = (capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0;
    if (hasKeyboard && keyboard == nullptr) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &kKeyboardListener, this);
    } else if (!hasKeyboard) {
        Let(keyboard, wl_keyboard_release, wl_keyboard_destroy, WL_KEYBOARD_RELEASE_SINCE_VERSION);
    }
    if (hasPointer && pointer == nullptr) {
        pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer, &kPointerListener, this);
    } else if (!hasPointer) {
        Let(pointer, wl_pointer_release, wl_pointer_destroy, WL_POINTER_RELEASE_SINCE_VERSION);
        // The start point went with this pointer: motion counts again only after a new enter.
        entered = false;
    }
    if (hasTouch && touch == nullptr) {
        touch = wl_seat_get_touch(seat);
        wl_touch_add_listener(touch, &kTouchListener, this);
    } else if (!hasTouch) {
        Let(touch, wl_touch_release, wl_touch_destroy, WL_TOUCH_RELEASE_SINCE_VERSION);
    }
}

void CWaylandSeat::PointerEntered(wl_pointer* from, std::uint32_t serial, double x, double y)
{
    // No surface: no pointer image over the scene.
    wl_pointer_set_cursor(from, serial, nullptr, 0, 0);
    // Where it comes in is where the slack is measured from: on another
    // output's surface it comes in at another place, not by a move.
    entered = true;
    enteredX = x;
    enteredY = y;
}

void CWaylandSeat::PointerMoved(double x, double y)
{
    // Measured from the entry point, not summed over moves, so small jitter does not add up.
    // Squares spare the root: 6 and 8 give 100, not above 10 * 10; 7 and 8 give 113 and set the
    // flag.
    const double dx = x - enteredX;
    const double dy = y - enteredY;
    if (entered && dx * dx + dy * dy > kMotionSlack * kMotionSlack)
        touched = true;
}
