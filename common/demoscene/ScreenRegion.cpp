/*
 * Keeps a short list of boxes by folding each new one into those it costs little to join, then
 * forcing unions while the list is too long. Additions all pass through the single-box Add, so no
 * stored box is empty. Joining only enlarges the region: it may hold pixels that were never added,
 * but loses none.
 */
#include "demoscene/ScreenRegion.h"

#include <limits>

namespace {

long long Area(const ScreenBox& box)
{
    return box.Empty() ? 0 : static_cast<long long>(box.Width()) * box.Height();
}

// Pixels that one box round a and b holds beyond a and b themselves.
long long Waste(const ScreenBox& a, const ScreenBox& b)
{
    // Two 10 x 10 boxes side by side, 10 columns apart: 300 - 100 - 100 + 0 = 100. The overlap is
    // added back because both areas counted it.
    return Area(a.United(b)) - Area(a) - Area(b) + Area(a.Intersected(b));
}

} // namespace

void ScreenRegion::Add(const ScreenBox& box)
{
    if (box.Empty())
        return;
    ScreenBox merged = box;
    // A merged box may now reach boxes it passed by before.
    for (std::size_t i = 0; i < boxes.size();) {
        if (Waste(merged, boxes[i]) <= kBoxCost) {
            merged = merged.United(boxes[i]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    boxes.push_back(merged);
    while (boxes.size() > kMaxBoxes) {
        std::size_t first = 0;
        std::size_t second = 1;
        long long least = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const long long waste = Waste(boxes[i], boxes[j]);
                if (waste < least) {
                    least = waste;
                    first = i;
                    second = j;
                }
            }
        }
        const ScreenBox pair = boxes[first].United(boxes[second]);
        // second is the higher index, so erasing it first leaves first valid.
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(second));
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(first));
        // Nine boxes less two leave seven, so the nested Add ends with at most eight.
        Add(pair);
    }
}

void ScreenRegion::Add(const ScreenRegion& other)
{
    for (const ScreenBox& box : other.boxes)
        Add(box);
}

ScreenBox ScreenRegion::Bounds() const
{
    ScreenBox bounds;
    for (const ScreenBox& box : boxes)
        bounds = bounds.United(box);
    return bounds;
}

bool ScreenRegion::Covers(const ScreenBox& box) const
{
    // Boxes are tried singly: two halves that together fill box still give false.
    for (const ScreenBox& held : boxes) {
        if (held.Contains(box))
            return true;
    }
    return false;
}

bool ScreenRegion::Contains(int x, int y) const
{
    return Covers(ScreenBox{x, y, x + 1, y + 1});
}

ScreenRegion ScreenRegion::PaddedWithin(int pixels, const ScreenBox& within) const
{
    ScreenRegion padded;
    for (const ScreenBox& box : boxes)
        padded.Add(box.Padded(pixels).Intersected(within));
    return padded;
}
