/*
 * Looks up the program's texts by id in one constant table. CommandPrompt builds on
 * LoadResourceString and cuts the result at the line break.
 */
#include "StringTable.h"

#include "Resources.h"

namespace {

struct StringResource {
    unsigned id;
    const char* text;
};

// Ids should stay unique, as the search stops at the first match. Titles, the idle message and
// indicators have no "\n" part.
const StringResource kStrings[] = {
    {IDR_MAINFRAME, "Zenthar"},
    {AFX_IDS_APP_TITLE, "Zenthar"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_EDIT_CLEAR, "Erase the selection\nErase"},
    {ID_EDIT_CLEAR_ALL, "Erase everything\nErase All"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_FIND, "Find the specified text\nFind"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_REPEAT, "Repeat the last action\nRepeat"},
    {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
};

} // namespace

std::string LoadResourceString(unsigned id)
{
    for (const StringResource& s : kStrings) {
        if (s.id == id)
            return s.text;
    }
    // An unknown id is no error here; callers tell it by the empty string.
    return std::string();
}

std::string CommandPrompt(unsigned id)
{
    const std::string text = LoadResourceString(id);
    // For ID_EDIT_UNDO the break is found at 20, which leaves "Undo the last action". Without a
    // break find gives npos, and substr then returns the whole text, also when that is empty.
    return text.substr(0, text.find('\n'));
}
