#pragma once

#include <string>
#include <vector>

// The frames to write: numbers and ranges such as "1,52,100-200:10", counted
// from 1. Kept as ranges, so that a long range costs no memory.
class FrameList {
public:
    // Frame 1 only.
    FrameList();

    // False, with the reason in *error, when text is not a valid list; *list
    // is then unchanged.
    static bool Parse(const std::string& text, FrameList* list, std::string* error);

    bool Contains(int frame) const;
    // The highest frame in the list: no frame after it needs rendering.
    int Last() const;
    // How many frames the list holds, each counted once however many
    // entries name it. Takes time in proportion to Last().
    int Count() const;

private:
    struct Range {
        int first;
        int last;
        int step;
    };
    std::vector<Range> ranges;
};
