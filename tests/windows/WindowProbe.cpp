// zenthar-window-probe.exe: what the Windows tests cannot see in a
// screenshot, asked of the running programs' windows and files.
//
//   zenthar-window-probe text TITLE CHILD-ID   a child control's text
//   zenthar-window-probe version FILE KEY      a version block string
//   zenthar-window-probe menu FILE             menu 128 of a program file:
//                                              its popups, and which are
//                                              grayed (a menu bar cannot be
//                                              read across processes on Wine)
//
// Prints the answer on one line; status 1 when there is none.
#include "WindowsApi.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Text(const char* title, int id)
{
    HWND window = FindWindowA(nullptr, title);
    if (window == nullptr)
        return 1;
    char text[512] = "";
    // WM_GETTEXT is carried across processes; a status bar answers with its
    // first pane.
    if (SendMessageTimeoutA(GetDlgItem(window, id), WM_GETTEXT, sizeof(text),
                            reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr) == 0)
        return 1;
    std::printf("%s\n", text);
    return 0;
}

int Version(const char* file, const char* key)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    if (size == 0)
        return 1;
    std::vector<char> block(size);
    char* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + key;
    if (!GetFileVersionInfoA(file, 0, size, block.data()) ||
        !VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return 1;
    std::printf("%s\n", length > 0 ? value : "");
    return 0;
}

int Menu(const char* file)
{
    HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMENU menu = module != nullptr ? LoadMenuA(module, MAKEINTRESOURCEA(128)) : nullptr;
    if (menu == nullptr)
        return 1;
    std::string line;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        line += std::string(i > 0 ? "|" : "") + text + ((state & MF_GRAYED) ? " (grayed)" : "");
    }
    std::printf("%s\n", line.c_str());
    DestroyMenu(menu);
    FreeLibrary(module);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "text" && argc == 4)
        return Text(argv[2], std::atoi(argv[3]));
    if (what == "version" && argc == 4)
        return Version(argv[2], argv[3]);
    if (what == "menu" && argc == 3)
        return Menu(argv[2]);
    std::fprintf(stderr, "usage: window-probe text TITLE ID | version FILE KEY | menu FILE\n");
    return 2;
}
