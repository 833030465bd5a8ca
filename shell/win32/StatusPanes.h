#pragma once

#include "WindowsApi.h"

#include <string>
#include <vector>

// The frame's status bar (the common controls' own): the message pane, then
// the lock-key indicators, each showing its string-table text while its key
// is on.
class CStatusPanes {
public:
    // False when the bar or one of its panes cannot be made.
    bool Create(HWND frame, int childId, const unsigned* indicators, int count);
    HWND Handle() const { return bar; }
    // The message pane: the idle text when text is empty.
    void SetMessage(const std::string& text);
    // Looks at the lock keys; nothing tells us when they change.
    void UpdateIndicators();
    // Keeps the bar along the frame's bottom edge; its height, 0 while hidden.
    int Layout();

private:
    struct Pane {
        unsigned id;
        std::string text;
        std::string shown;
    };

    HWND bar = nullptr;
    std::vector<Pane> panes;
    std::string idle;
};
