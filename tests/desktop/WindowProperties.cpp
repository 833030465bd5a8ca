// The X properties of a top-level window that a window manager reads, read
// with Xlib on the test's own connection.

#include "WindowProperties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// A 32-bit property as longs, as Xlib hands them out; empty if not set.
std::vector<unsigned long> Longs(Display* display, Window window, const char* name, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Reads at most 64 items from the start and leaves the property in place. A property of
    // another type than the one asked for comes back without items, so the result is empty, as for
    // one not set.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib stores each 32-bit item in a C long, 8 bytes wide on 64-bit Linux, so reading them
        // as 32-bit integers would split the values.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    // Xlib allocates the buffer, and it must be freed even when the format was not 32.
    if (data != nullptr)
        XFree(data);
    return values;
}

std::vector<std::string> AtomNames(Display* display, const std::vector<unsigned long>& atoms)
{
    std::vector<std::string> names;
    for (const unsigned long atom : atoms) {
        char* name = XGetAtomName(display, atom);
        names.emplace_back(name != nullptr ? name : "");
        if (name != nullptr)
            XFree(name);
    }
    return names;
}

} // namespace

WindowProperties WindowProperties::Read(void* connection, unsigned long window)
{
    auto* display = static_cast<Display*>(connection);
    // Waits until the server has handled all earlier requests on this connection, so that
    // properties just set through it can be read. False keeps the queued events.
    XSync(display, False);
    WindowProperties properties;
    // This property's type is an atom of its own, not a predefined one, so any type is accepted.
    properties.motifHints = Longs(display, window, "_MOTIF_WM_HINTS", AnyPropertyType);
    properties.windowTypes =
        AtomNames(display, Longs(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM));
    properties.protocols = AtomNames(display, Longs(display, window, "WM_PROTOCOLS", XA_ATOM));

    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) != 0) {
        // The flags tell which fields were set; without the bit the size stays empty instead of
        // reading as 0 by 0.
        if (hints.flags & PMinSize)
            properties.minSize = std::make_pair(hints.min_width, hints.min_height);
        if (hints.flags & PMaxSize)
            properties.maxSize = std::make_pair(hints.max_width, hints.max_height);
    }
    Window owner = 0;
    if (XGetTransientForHint(display, window, &owner) != 0)
        properties.transientFor = owner;
    return properties;
}
