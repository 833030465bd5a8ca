#pragma once

#include "ScreenBox.h"

#include <vector>

// A part of a window as a few boxes, which may overlap. Boxes that lie close
// are kept as one: every box costs a read, a copy and a request to the window
// system of its own, which outweighs a few more pixels.
class ScreenRegion {
public:
    // Pixels a box must save to be kept apart from the others.
    static constexpr long long kBoxCost = 64 * 64;
    // Past this many boxes, the two that waste least together become one.
    static constexpr std::size_t kMaxBoxes = 8;

    ScreenRegion() = default;
    explicit ScreenRegion(const ScreenBox& box) { Add(box); }

    void Add(const ScreenBox& box);
    void Add(const ScreenRegion& other);

    const std::vector<ScreenBox>& Boxes() const { return boxes; }
    bool Empty() const { return boxes.empty(); }
    ScreenBox Bounds() const;
    // Whether one box holds all of box.
    bool Covers(const ScreenBox& box) const;
    // Whether the pixel at column x, row y is in the region.
    bool Contains(int x, int y) const;

    // Each box padded and cut to within.
    ScreenRegion PaddedWithin(int pixels, const ScreenBox& within) const;

    bool operator==(const ScreenRegion& other) const { return boxes == other.boxes; }

private:
    std::vector<ScreenBox> boxes;
};
