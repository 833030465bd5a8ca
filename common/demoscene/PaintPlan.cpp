/*
 * Turns the changed region and the window system's request into one plan, keeping the default
 * whole, unscissored frame when the request is null, the window is empty or a single changed box
 * covers it.
 */
#include "demoscene/PaintPlan.h"

#include <algorithm>

namespace {

long long Area(const ScreenBox& box)
{
    return box.Empty() ? 0 : static_cast<long long>(box.Width()) * box.Height();
}

} // namespace

PaintPlan PlanPaint(const CFrameArea& area, const ScreenRegion& next,
                    const std::vector<ScreenBox>* asked)
{
    PaintPlan plan;
    const ScreenBox& window = area.Window();
    if (asked == nullptr || window.Empty())
        return plan;
    const ScreenRegion changed = area.Area(next);
    if (changed.Covers(window))
        return plan;

    plan.partial = true;
    ScreenBox bounds = changed.Bounds();
    for (const ScreenBox& part : *asked) {
        const ScreenBox inside = part.Intersected(window);
        if (inside.Empty())
            continue;
        // Asked parts are shown too, so the drawing bounds take them in even where nothing
        // changed.
        bounds = bounds.United(inside);
        plan.present.push_back(inside);
    }
    // Boxes the window system keeps as they were asked for come back as its
    // parts: each is read and sent once.
    const std::size_t fromWindowSystem = plan.present.size();
    for (const ScreenBox& box : changed.Boxes()) {
        const auto holds = [&box](const ScreenBox& part) { return part.Contains(box); };
        if (std::none_of(plan.present.begin(), plan.present.begin() + fromWindowSystem, holds))
            plan.present.push_back(box);
    }
    // Strictly under a fifth of the window: in 1000 x 1000 pixels, bounds of 400 x 499 are
    // scissored (998,000 < 1,000,000), 400 x 500 are not.
    if (Area(bounds) * PaintPlan::kScissoredClearShare < Area(window)) {
        plan.scissored = true;
        plan.scissor = bounds;
    }
    return plan;
}
