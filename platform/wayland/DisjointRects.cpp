/*
 * Cuts the rows at every top and bottom edge, merges the column runs within each band, and joins
 * equal runs of neighbouring bands into taller rectangles.
 */
#include "DisjointRects.h"

#include <algorithm>

std::vector<ScreenBox> DisjointRects(const std::vector<ScreenBox>& rects)
{
    std::vector<int> rows;
    for (const ScreenBox& rect : rects) {
        if (!rect.Empty()) {
            rows.push_back(rect.top);
            rows.push_back(rect.bottom);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    std::vector<ScreenBox> result;
    // Indices into result of the rectangles the band above ended with.
    std::vector<std::size_t> above;
    // Boxes (0,0)-(10,10) and (5,5)-(15,15) cut the rows at 0, 5, 10 and 15; the bands have the
    // runs 0-10, 0-15 and 5-15, giving three rectangles.
    for (std::size_t band = 0; band + 1 < rows.size(); ++band) {
        const int top = rows[band];
        const int bottom = rows[band + 1];
        std::vector<std::pair<int, int>> runs;
        for (const ScreenBox& rect : rects) {
            // No edge lies inside a band, so a rectangle covers it wholly or not at all. One
            // without height cannot pass the row tests, so only the width is checked.
            if (rect.right > rect.left && rect.top <= top && rect.bottom >= bottom)
                runs.emplace_back(rect.left, rect.right);
        }
        std::sort(runs.begin(), runs.end());
        std::vector<std::pair<int, int>> joined;
        for (const auto& run : runs) {
            // With runs sorted by left edge, only the last joined one can meet the next. Touching
            // runs join too: 0-5 and 5-9 become 0-9.
            if (!joined.empty() && run.first <= joined.back().second)
                joined.back().second = std::max(joined.back().second, run.second);
            else
                joined.push_back(run);
        }
        std::vector<std::size_t> here;
        for (const std::pair<int, int>& run : joined) {
            // Named apart: C++17 lets no lambda capture a structured binding.
            const int left = run.first;
            const int right = run.second;
            const auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
                return result[i].left == left && result[i].right == right &&
                       result[i].bottom == top;
            });
            if (same != above.end()) {
                result[*same].bottom = bottom;
                here.push_back(*same);
            } else {
                result.push_back(ScreenBox{left, top, right, bottom});
                here.push_back(result.size() - 1);
            }
        }
        above = std::move(here);
    }
    return result;
}
