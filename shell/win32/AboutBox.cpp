/*
 * Shows the modal about box and, while it is being set up, replaces its version line with one
 * built from the running program's own version resource.
 */
#include "AboutBox.h"

#include "ResourceIds.h"
#include "Win32Ids.h"

#include <cstdio>
#include <vector>

namespace {

// "Zenthar Version 1.1" from the version block's file version; the
// template's text where the block cannot be read.
void WriteVersion(HWND dialog)
{
    char path[MAX_PATH];
    if (GetModuleFileNameA(nullptr, path, sizeof(path)) == 0)
        return;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0)
        return;
    std::vector<char> block(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The query for "\\" gives the fixed part of the block. fixed points into block's memory, so
    // block has to outlive every use of it.
    if (!GetFileVersionInfoA(path, 0, size, block.data()) ||
        !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
        fixed == nullptr || length < sizeof(VS_FIXEDFILEINFO))
        return;
    char text[64];
    // The high word is the major and the low word the minor number: 0x00010001 gives "1.1".
    std::snprintf(text, sizeof(text), "Zenthar Version %u.%u",
                  static_cast<unsigned>(HIWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned>(LOWORD(fixed->dwFileVersionMS)));
    SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, text);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        WriteVersion(dialog);
        return TRUE;
    case WM_COMMAND:
        // The dialog manager sends IDCANCEL for Esc too, so the box closes without a Cancel
        // button.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void RunAboutBox(HWND owner)
{
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_ABOUTBOX), owner, AboutProc, 0);
}
