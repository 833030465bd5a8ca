/*
 * Turns text such as "1,52,100-200:10" into inclusive stepped ranges and answers questions about
 * the frames they cover. Parse cuts the text at commas and hands each piece to ParseEntry, which
 * fills one range or gives a reason. The checks there leave each stored range with 1 <= first <=
 * last and a step of at least 1, and Contains, Last and Count rely on this without testing it
 * again.
 */
#include "FrameList.h"

#include "parse/WholeNumber.h"

#include <algorithm>
#include <string_view>

namespace {

// One list entry: "N", "A-B" or "A-B:STEP".
bool ParseEntry(std::string_view entry, int* first, int* last, int* step, std::string* error)
{
    const std::string quoted = "'" + std::string(entry) + "'";
    if (entry.empty()) {
        *error = "empty entry";
        return false;
    }
    std::string_view firstText = entry;
    std::string_view lastText;
    std::string_view stepText;
    const std::size_t dash = entry.find('-');
    const std::size_t colon = entry.find(':');
    if (dash != std::string_view::npos) {
        firstText = entry.substr(0, dash);
        // For "100-200:10" the dash is at 3 and the colon at 7, so this takes 7 - 3 - 1 = 3
        // characters, "200". Without a colon, npos as the length takes the rest.
        lastText =
            entry.substr(dash + 1, colon == std::string_view::npos ? colon : colon - dash - 1);
        if (colon != std::string_view::npos)
            stepText = entry.substr(colon + 1);
    }
    if (colon != std::string_view::npos && (dash == std::string_view::npos || colon < dash)) {
        *error = quoted + " is not a frame number or range";
        return false;
    }

    // The step stays 1 unless the entry has a colon; count tells how many of the three texts get
    // parsed.
    int values[3] = {0, 0, 1};
    const std::string_view texts[3] = {firstText, lastText, stepText};
    const int count = dash == std::string_view::npos ? 1 : colon == std::string_view::npos ? 2 : 3;
    for (int i = 0; i < count; ++i) {
        const NumberStatus status = ParseWholeNumber(texts[i], &values[i]);
        if (status != NumberStatus::Ok) {
            *error =
                quoted + (status == NumberStatus::TooLarge ? " is too large"
                                                           : " is not a frame number or range");
            return false;
        }
    }
    if (count == 1)
        values[1] = values[0];
    if (values[0] == 0 || values[1] == 0) {
        *error = "frames are counted from 1";
        return false;
    }
    if (values[1] < values[0]) {
        *error = "range " + quoted + " runs backwards";
        return false;
    }
    if (values[2] == 0) {
        *error = "step in " + quoted + " must be at least 1";
        return false;
    }
    *first = values[0];
    *last = values[1];
    *step = values[2];
    return true;
}

} // namespace

FrameList::FrameList() : ranges{{1, 1, 1}} {}

bool FrameList::Parse(const std::string& text, FrameList* list, std::string* error)
{
    std::vector<Range> ranges;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // After a trailing comma start equals the text's length, where substr still gives an empty
        // entry, so "1," is refused, as is an empty text.
        const std::string_view entry = std::string_view(text).substr(
            start, comma == std::string::npos ? comma : comma - start);
        Range range{};
        std::string reason;
        if (!ParseEntry(entry, &range.first, &range.last, &range.step, &reason)) {
            *error = "bad frame list '" + text + "': " + reason;
            return false;
        }
        ranges.push_back(range);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    list->ranges = std::move(ranges);
    return true;
}

bool FrameList::Contains(int frame) const
{
    // With 100-200:10, frame 120 is in since 20 % 10 is 0, and 125 is out. A step of 0 would
    // divide by zero here.
    return std::any_of(ranges.begin(), ranges.end(), [frame](const Range& range) {
        return frame >= range.first && frame <= range.last &&
               (frame - range.first) % range.step == 0;
    });
}

int FrameList::Last() const
{
    int last = 0;
    // A stepped range may stop short of its upper bound: 1-10:4 ends at 9.
    for (const Range& range : ranges)
        last = std::max(last, range.last - (range.last - range.first) % range.step);
    return last;
}

int FrameList::Count() const
{
    const int last = Last();
    // Stops short of last, which the list always holds: a last of INT_MAX
    // would overflow the counter of a loop that reached it.
    int count = last > 0 ? 1 : 0;
    // For "1-3,2" the count starts at 1 for frame 3 and the loop adds frames 1 and 2: 3 in all,
    // although 2 is named twice.
    for (int frame = 1; frame < last; ++frame)
        count += Contains(frame) ? 1 : 0;
    return count;
}
