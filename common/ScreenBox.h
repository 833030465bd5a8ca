/*
 * Does the arithmetic on pixel rectangles: joining, clipping, growing and comparing them. The
 * operations return new boxes and leave their operands alone. Empty decides the special cases, so
 * an empty operand neither stretches a union nor grows when padded.
 */
#pragma once

#include <algorithm>

// A rectangle of whole pixels in a window, rows counted from the top, right
// and bottom exclusive. An empty box covers nothing.
struct ScreenBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    ScreenBox United(const ScreenBox& other) const
    {
        // Without these checks the default box at 0, 0 would pull a union with {100, 100, 120,
        // 120} out to {0, 0, 120, 120}.
        if (Empty())
            return other;
        if (other.Empty())
            return *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    ScreenBox Intersected(const ScreenBox& other) const
    {
        const ScreenBox box{std::max(left, other.left), std::max(top, other.top),
                            std::min(right, other.right), std::min(bottom, other.bottom)};
        // Boxes that miss each other or only touch give the all-zero box, so such results compare
        // equal: {0, 0, 10, 10} and {10, 0, 20, 10} share no pixel.
        return box.Empty() ? ScreenBox() : box;
    }
    ScreenBox Padded(int pixels) const
    {
        return Empty() ? *this
                       : ScreenBox{left - pixels, top - pixels, right + pixels, bottom + pixels};
    }
    bool Contains(const ScreenBox& other) const
    {
        return other.Empty() || (left <= other.left && top <= other.top && right >= other.right &&
                                 bottom >= other.bottom);
    }
    bool operator==(const ScreenBox& other) const
    {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};
