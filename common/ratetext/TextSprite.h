#pragma once

#include "ScreenBox.h"
#include "demoscene/ScreenRegion.h"
#include "ratetext/TextRaster.h"

#include <optional>

// Text over a finished frame in the window's bottom left corner, one texel
// to a pixel: a texture on one quad, drawn in window pixels after the scene.
class CTextSprite {
public:
    // Pixels between the text's box and the window's left and bottom edges,
    // unless SetMargin says otherwise.
    static constexpr int kMargin = 4;

    // The text the next Draw shows.
    void Show(TextImage text);
    void SetMargin(int pixels);
    // Where Draw puts the text in window (the whole window, from 0, 0), rows
    // from the top.
    ScreenBox Box(const ScreenBox& window) const;
    // What the next frame must redraw for the text drawn last to go and the
    // one shown to appear: nothing while they are the same.
    ScreenRegion Stale(const ScreenBox& window) const;

    // Blends the text over the buffer, within the scissor if one is on, and
    // leaves every GL state it touches as it was. Needs the context current,
    // with the viewport over window.
    void Draw(const ScreenBox& window);
    // The texture went with its context; the next Draw makes another.
    void ContextLost();

private:
    TextImage image;
    int margin = kMargin;
    unsigned texture = 0;
    bool uploaded = false;
    // Whether image differs from the text drawn last, and where that went.
    bool changed = true;
    std::optional<ScreenBox> drawn;
};
