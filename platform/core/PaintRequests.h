#pragma once

#include "ScreenBox.h"

#include <cstddef>
#include <vector>

// The paints asked for of a window whose window system keeps no region of
// its own: requests fold until the paint begins, which takes them, and what
// is asked for during that paint is the next one's.
class CPaintRequests {
public:
    // Parts piled up without a paint between go out as the one box round
    // them rather than as an ever longer list.
    static constexpr std::size_t kMaxParts = 64;

    void AskWhole();
    void AskPart(const ScreenBox& part);
    bool Pending() const { return pending; }
    // Drops everything asked for.
    void Clear();

    // Takes what is pending for the paint about to begin.
    void BeginPaint();
    // What the paint under way covers: false when the whole window.
    bool PaintParts(std::vector<ScreenBox>* parts) const;

private:
    bool pending = false;
    bool wholePending = false;
    std::vector<ScreenBox> pendingParts;
    bool paintWhole = true;
    std::vector<ScreenBox> paintParts;
};
