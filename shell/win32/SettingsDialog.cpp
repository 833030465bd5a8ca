/*
 * Runs a modal dialog on a DialogState that stays on RunSettingsDialog's stack until the dialog
 * has ended. The state's address travels in WM_INITDIALOG's lParam to DWLP_USER, where later
 * messages find it. Fill copies the settings into the controls; on OK, Read checks them and copies
 * them back, and Store writes them. A failed Store is only noted in the state and is reported once
 * the dialog has closed.
 */
#include "SettingsDialog.h"

#include "SaverSettings.h"
#include "Win32Ids.h"
#include "ratetext/FrameRateText.h"
#include "tracing/ProgramFault.h"

#include <string>

namespace {

struct DialogState {
    SaverSettings settings;
    bool storeFailed = false;
};

void Fill(HWND dialog, const SaverSettings& settings)
{
    SetDlgItemInt(dialog, IDC_SAVER_DELAY, static_cast<UINT>(settings.delay), FALSE);
    CheckDlgButton(dialog, IDC_SAVER_MESSAGE, settings.message ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_SAVER_FPS, settings.fps ? BST_CHECKED : BST_UNCHECKED);
    // Offered only where the build can draw it.
    std::string cause;
    if (!CFrameRateText::Open(&cause)) {
        EnableWindow(GetDlgItem(dialog, IDC_SAVER_FPS), FALSE);
        SetDlgItemTextA(dialog, IDC_SAVER_NOTE, "The frame rate is not in this build.");
    }
}

// False, with the field selected, when the delay is out of range.
bool Read(HWND dialog, SaverSettings* settings)
{
    BOOL number = FALSE;
    const UINT delay = GetDlgItemInt(dialog, IDC_SAVER_DELAY, &number, FALSE);
    // GetDlgItemInt clears number for an empty field, for text that is no number and for one too
    // large for a UINT. Returning before the first assignment leaves *settings as it was.
    if (!number || delay > static_cast<UINT>(SaverSettings::kLongestDelay)) {
        MessageBeep(MB_ICONWARNING);
        SetFocus(GetDlgItem(dialog, IDC_SAVER_DELAY));
        SendDlgItemMessageA(dialog, IDC_SAVER_DELAY, EM_SETSEL, 0, -1);
        return false;
    }
    settings->delay = static_cast<int>(delay);
    settings->message = IsDlgButtonChecked(dialog, IDC_SAVER_MESSAGE) == BST_CHECKED;
    // A disabled box counts as off even where Fill ticked it from a stored setting, so OK then
    // stores the frame rate as off.
    settings->fps = IsWindowEnabled(GetDlgItem(dialog, IDC_SAVER_FPS)) &&
                    IsDlgButtonChecked(dialog, IDC_SAVER_FPS) == BST_CHECKED;
    return true;
}

INT_PTR CALLBACK SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored it, and messages such as WM_SETFONT arrive before that;
    // use it only in cases that come later.
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Fill(dialog, reinterpret_cast<DialogState*>(lParam)->settings);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // After a refused delay the dialog stays open, with nothing stored.
            if (Read(dialog, &state->settings)) {
                state->storeFailed = !state->settings.Store();
                EndDialog(dialog, IDOK);
            }
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

int RunSettingsDialog(HWND owner)
{
    DialogState state;
    state.settings = SaverSettings::Load();
    if (DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SAVER_SETTINGS), owner,
                        SettingsProc, reinterpret_cast<LPARAM>(&state)) == -1)
        return ProgramFault(1, "the settings dialog cannot be shown");
    // Cancel leaves storeFailed false, so it ends with 0 as a successful OK does.
    if (state.storeFailed)
        return ProgramFault(1, "the settings cannot be stored in the registry");
    return 0;
}
