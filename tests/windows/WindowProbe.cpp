// zenthar-window-probe.exe: what the Windows tests cannot see in a
// screenshot, asked of the running programs' windows and files.
//
//   zenthar-window-probe text TITLE CHILD-ID   a child control's text
//   zenthar-window-probe version FILE KEY      a version block string
//   zenthar-window-probe host WIDTH HEIGHT     a window of that client size
//                                              for a preview pane: prints its
//                                              handle, then takes "resize W H"
//                                              and "destroy" on standard input
//   zenthar-window-probe child HANDLE          its first child window's class
//                                              and client size, "CLASS WxH"
//   zenthar-window-probe menu FILE             menu 128 of a program file:
//                                              its popups, and which are
//                                              grayed (a menu bar cannot be
//                                              read across processes on Wine)
//
// Prints the answer on one line; status 1 when there is none.
#include "WindowsApi.h"

#include <cstdint>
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

int Child(const char* handle)
{
    HWND parent =
        reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(handle, nullptr, 10)));
    HWND child = IsWindow(parent) ? GetWindow(parent, GW_CHILD) : nullptr;
    if (child == nullptr)
        return 1;
    char name[128] = "";
    GetClassNameA(child, name, sizeof(name));
    RECT client{};
    GetClientRect(child, &client);
    std::printf("%s %ldx%ld\n", name, client.right, client.bottom);
    return 0;
}

constexpr UINT kResize = WM_APP;
constexpr UINT kDestroy = WM_APP + 1;

void ReadCommands(HWND host)
{
    char line[128];
    while (std::fgets(line, sizeof(line), stdin) != nullptr) {
        int width = 0;
        int height = 0;
        if (std::sscanf(line, "resize %d %d", &width, &height) == 2)
            PostMessageA(host, kResize, static_cast<WPARAM>(width), height);
        else if (std::string(line).rfind("destroy", 0) == 0)
            PostMessageA(host, kDestroy, 0, 0);
    }
    PostMessageA(host, kDestroy, 0, 0);
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kResize: {
        RECT outer{0, 0, static_cast<LONG>(wParam), static_cast<LONG>(lParam)};
        AdjustWindowRect(&outer, WS_POPUP, FALSE);
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        return 0;
    }
    case kDestroy:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        std::printf("destroyed\n");
        std::fflush(stdout);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int Host(int width, int height)
{
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = HostProc;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    hostClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    hostClass.lpszClassName = "ZentharPreviewHost";
    RegisterClassA(&hostClass);
    // WS_CLIPCHILDREN: the preview is another process's child window.
    HWND host = CreateWindowExA(0, hostClass.lpszClassName, "Preview host",
                                WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, width, height,
                                nullptr, nullptr, hostClass.hInstance, nullptr);
    if (host == nullptr)
        return 1;
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(host)));
    std::fflush(stdout);
    CreateThread(
        nullptr, 0,
        [](void* window) -> DWORD {
            ReadCommands(static_cast<HWND>(window));
            return 0;
        },
        host, 0, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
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
    if (what == "host" && argc == 4)
        return Host(std::atoi(argv[2]), std::atoi(argv[3]));
    if (what == "child" && argc == 3)
        return Child(argv[2]);
    if (what == "menu" && argc == 3)
        return Menu(argv[2]);
    std::fprintf(stderr, "usage: window-probe text TITLE ID | version FILE KEY | menu FILE\n");
    return 2;
}
