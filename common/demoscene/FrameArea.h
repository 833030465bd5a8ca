#pragma once

#include "demoscene/ScreenRegion.h"

#include <optional>

// Which part of a window a frame must redraw so that every pixel outside
// what it draws is left background: what it draws and what the frame before
// it drew, each padded, since the frame's clear must take away the last
// frame's picture. Until a frame was drawn into the window as it is now,
// the whole window.
class CFrameArea {
public:
    // Pixels added round each frame's box.
    static constexpr int kPadding = 1;

    // A window of a new size: nothing drawn in it is known.
    void SetWindow(int width, int height);
    // The next frame redraws the whole window.
    void Forget() { last.reset(); }
    bool Known() const { return last.has_value(); }
    const ScreenBox& Window() const { return window; }

    // The area of a frame that draws into next.
    ScreenRegion Area(const ScreenRegion& next) const;
    // A frame drew into drawn.
    void Drew(const ScreenRegion& drawn) { last = drawn; }

private:
    ScreenBox window;
    std::optional<ScreenRegion> last;
};
