#pragma once

#include "PrivateDisplay.h"

#include <gtest/gtest.h>

#include <string>

// Typed tests that run once on X11 and once on Wayland: the session kind as
// a type, its name in the test's name, and the two of them.
template <DisplayKind kKind>
struct Session {
    static constexpr DisplayKind kind = kKind;
};
using X11Session = Session<DisplayKind::X11>;
using WaylandSession = Session<DisplayKind::Wayland>;

struct SessionName {
    template <typename SessionType>
    static std::string GetName(int)
    {
        return SessionType::kind == DisplayKind::X11 ? "X11" : "Wayland";
    }
};

using Sessions = ::testing::Types<X11Session, WaylandSession>;
