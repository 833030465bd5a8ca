/*
 * Holds the main frame's menu and accelerators as plain tables, which tie texts and keys to
 * command ids.
 */
#include "FrameResources.h"

#include "Resources.h"

const std::vector<PopupResource>& MainMenuResource()
{
    // Built on the first call and kept until the program ends, so callers may hold references into
    // it.
    static const std::vector<PopupResource> menu = {
        {"&File", false, {{"E&xit", ID_APP_EXIT}}},
        {"&Edit",
         true,
         {{"&Undo\tCtrl+Z", ID_EDIT_UNDO},
          {nullptr, 0},
          {"Cu&t\tCtrl+X", ID_EDIT_CUT},
          {"&Copy\tCtrl+C", ID_EDIT_COPY},
          {"&Paste\tCtrl+V", ID_EDIT_PASTE}}},
        {"&View", true, {{"&Status Bar", ID_VIEW_STATUS_BAR}}},
        {"&Help", false, {{"&About Zenthar...", ID_APP_ABOUT}}},
    };
    return menu;
}

const std::vector<AcceleratorResource>& MainAcceleratorResource()
{
    // Several keys may give one command: Ctrl+C and Ctrl+Insert both copy. A key may stand here
    // only once, or Qt finds it ambiguous.
    static const std::vector<AcceleratorResource> accelerators = {
        {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},        {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
        {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO}, {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
        {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE}, {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
        {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},   {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
        {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},         {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
    };
    return accelerators;
}
