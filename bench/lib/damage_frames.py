"""Frames put on X windows, counted from outside with DAMAGE through ctypes:
only what the bench scripts use. Imported by the Python part of
compare-peers.sh and compare-screensaver.sh."""

import ctypes as C

from screen_grab import P, X, declare, i32, ul, vp

XDAMAGE = C.CDLL("libXdamage.so.1")

# A frame's parts reach the server in one burst; frames are 5 ms apart or
# more even for the fastest program measured.
SAME_PICTURE_MS = 2


class Rect(C.Structure):
    _fields_ = [("x", C.c_short), ("y", C.c_short), ("w", C.c_ushort), ("h", C.c_ushort)]


class DamageEvent(C.Structure):
    _fields_ = [("type", i32), ("serial", ul), ("send_event", i32), ("display", vp),
                ("drawable", ul), ("damage", ul), ("level", i32), ("more", i32),
                ("time", ul), ("area", Rect), ("geometry", Rect)]


class Event(C.Union):
    _fields_ = [("type", i32), ("damage", DamageEvent), ("pad", C.c_long * 24)]


declare([
    (X.XPending, i32, [vp]), (X.XNextEvent, i32, [vp, P(Event)]),
    (XDAMAGE.XDamageQueryExtension, i32, [vp, P(i32), P(i32)]),
    (XDAMAGE.XDamageCreate, ul, [vp, ul, i32]), (XDAMAGE.XDamageDestroy, None, [vp, ul])])


class DamageWatch:
    """Raw damage rectangles of the windows watched on one display."""

    def __init__(self, display):
        base, error = i32(), i32()
        if not XDAMAGE.XDamageQueryExtension(display, C.byref(base), C.byref(error)):
            raise RuntimeError("the X server has no DAMAGE")
        self.display, self.base = display, base.value

    def watch(self, window):
        return XDAMAGE.XDamageCreate(self.display, window, 0)  # raw rectangles

    def unwatch(self, damage):
        XDAMAGE.XDamageDestroy(self.display, damage)

    def drain(self, rects):
        """Adds the rectangles of the damage events waiting to rects, in
        order, as (x, y, w, h, server ms, window)."""
        event = Event()
        while X.XPending(self.display):
            X.XNextEvent(self.display, C.byref(event))
            if event.type == self.base:
                r = event.damage.area
                rects.append((r.x, r.y, r.w, r.h, event.damage.time, event.damage.drawable))


def pictures(rects, width):
    """The pictures put on one window: one that starts with a strip across
    the top of the window is whole; a rectangle right below the last one with
    the same left edge and width is a strip of the same picture, and
    rectangles put within SAME_PICTURE_MS of the last one are parts of it.
    The same rectangle again within that time is one put reported more than
    once, as Xephyr does, and no picture of its own."""
    count, last = 0, None
    for r in rects:
        if last and r[:4] == last[:4] and 0 <= r[4] - last[4] <= SAME_PICTURE_MS:
            continue
        whole = r[0] == 0 and r[1] == 0 and r[2] == width
        strip = last and r[0] == last[0] and r[2] == last[2] and r[1] == last[1] + last[3]
        together = last and 0 <= r[4] - last[4] <= SAME_PICTURE_MS
        if whole or not (strip or together):
            count += 1
        last = r
    return count
