/*
 * Finds the lock indicators' bit numbers once, in the constructor, and lets each Read fetch the
 * state word and pick those bits. The display pointer doubles as the flag for success: it stays
 * null without X11 or XKB, and Read then gives nothing.
 */
#include "LockKeyState.h"

#include <QGuiApplication>

// Xlib last: its macros (None, KeyPress, Bool, ...) clash with Qt names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

int IndicatorIndex(Display* display, const char* name)
{
    // True means look up only: an unknown name gives 0 and is not created on the server.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return -1;
    int index = -1;
    if (!XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr))
        return -1;
    return index;
}

bool IsOn(unsigned state, int index)
{
    // The range is checked first because shifting by a negative count or by 32 is undefined. With
    // state 0x12, index 4 is on and index 0 is off.
    return index >= 0 && index < 32 && (state >> index & 1u) != 0;
}

} // namespace

CLockKeyState::CLockKeyState()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    Display* x = x11 != nullptr ? x11->display() : nullptr;
    if (x == nullptr)
        return;
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(x, &opcode, &event, &error, &major, &minor))
        return;
    display = x;
    // An indicator the keyboard lacks gets -1 and reads as off.
    capsIndex = IndicatorIndex(x, "Caps Lock");
    numIndex = IndicatorIndex(x, "Num Lock");
    scrollIndex = IndicatorIndex(x, "Scroll Lock");
}

std::optional<LockKeys> CLockKeyState::Read() const
{
    if (display == nullptr)
        return std::nullopt;
    unsigned state = 0;
    if (XkbGetIndicatorState(static_cast<Display*>(display), XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    LockKeys keys;
    keys.caps = IsOn(state, capsIndex);
    keys.num = IsOn(state, numIndex);
    keys.scroll = IsOn(state, scrollIndex);
    return keys;
}
