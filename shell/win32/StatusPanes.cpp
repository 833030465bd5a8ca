/*
 * Drives a common-controls status bar from a vector of panes whose index is also the part number
 * in the bar. Pane 0 is the message pane, whatever its id; the others are measured by their full
 * text and show it only while their key is on. What each pane displays is kept in shown, which
 * SetMessage and UpdateIndicators change and Layout sends again after dividing the bar. Create
 * fills the panes before it calls these three, as they work on that vector.
 */
#include "StatusPanes.h"

#include "ResourceIds.h"

#include <commctrl.h>

namespace {

std::string ResourceString(unsigned id)
{
    char text[256];
    const int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof(text));
    return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// 0 stands for a pane without a lock key, such as a separator, and makes UpdateIndicators pass
// over it.
int VirtualKeyOf(unsigned indicator)
{
    switch (indicator) {
    case ID_INDICATOR_CAPS:
        return VK_CAPITAL;
    case ID_INDICATOR_NUM:
        return VK_NUMLOCK;
    case ID_INDICATOR_SCRL:
        return VK_SCROLL;
    default:
        return 0;
    }
}

} // namespace

bool CStatusPanes::Create(HWND frame, int childId, const unsigned* indicators, int count)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    // Registers the status bar's window class, without which CreateWindowExA has none to make.
    InitCommonControlsEx(&controls);
    bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_BOTTOM, 0, 0, 0, 0,
                          frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(childId)),
                          GetModuleHandleA(nullptr), nullptr);
    if (bar == nullptr)
        return false;
    idle = ResourceString(AFX_IDS_IDLEMESSAGE);
    for (int i = 0; i < count; ++i) {
        const unsigned id = indicators[i];
        const std::string text = id == ID_SEPARATOR ? std::string() : ResourceString(id);
        // An empty string here means that the resource is missing; only a separator may be without
        // text.
        if (id != ID_SEPARATOR && text.empty())
            return false;
        panes.push_back(Pane{id, text, std::string()});
    }
    SetMessage(std::string());
    UpdateIndicators();
    Layout();
    return true;
}

int CStatusPanes::Layout()
{
    // IsWindowVisible is also false while a parent is hidden, so a call made before the frame
    // shows divides nothing; another has to follow once it is visible.
    if (bar == nullptr || !IsWindowVisible(bar))
        return 0;
    // On WM_SIZE the bar works out its own place and width from its parent, so the zero arguments
    // do no harm. It must come before the client width is read.
    SendMessageA(bar, WM_SIZE, 0, 0);
    RECT client{};
    GetClientRect(bar, &client);
    // Each indicator as wide as its text and a margin, the message pane the rest.
    HDC dc = GetDC(bar);
    // Text is measured in the font the bar draws with; the DC's default font would give other
    // widths. The old font goes back in before the DC is released.
    HGDIOBJ font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0)));
    std::vector<int> rights(panes.size());
    int right = client.right;
    // Goes from the right edge leftwards and stops before pane 0. With a width of 600 and two
    // indicators 28 and 24 wide, the right edges become 600 for the last, 600 - 36 = 564 for the
    // first and 564 - 40 = 524 for the message pane.
    for (std::size_t i = panes.size(); i-- > 1;) {
        rights[i] = right;
        SIZE extent{};
        GetTextExtentPoint32A(dc, panes[i].text.c_str(), static_cast<int>(panes[i].text.size()),
                              &extent);
        right -= extent.cx + 12;
    }
    if (!rights.empty())
        rights[0] = right;
    SelectObject(dc, font);
    ReleaseDC(bar, dc);
    SendMessageA(bar, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    // Texts set before the bar had these parts were not kept by it, and UpdateIndicators will not
    // repeat an unchanged one, so all are sent again.
    for (std::size_t i = 0; i < panes.size(); ++i)
        SendMessageA(
            bar, SB_SETTEXTA, i | (i == 0 ? SBT_NOBORDERS : 0),
            reinterpret_cast<LPARAM>(i == 0 ? panes[0].shown.c_str() : panes[i].shown.c_str()));
    RECT box{};
    GetWindowRect(bar, &box);
    return box.bottom - box.top;
}

void CStatusPanes::SetMessage(const std::string& text)
{
    if (panes.empty())
        return;
    panes[0].shown = text.empty() ? idle : text;
    SendMessageA(bar, SB_SETTEXTA, 0 | SBT_NOBORDERS,
                 reinterpret_cast<LPARAM>(panes[0].shown.c_str()));
}

void CStatusPanes::UpdateIndicators()
{
    for (std::size_t i = 0; i < panes.size(); ++i) {
        const int key = VirtualKeyOf(panes[i].id);
        if (key == 0)
            continue;
        // The low bit of GetKeyState is the toggle, the high bit whether the key is held down.
        const std::string text = (GetKeyState(key) & 1) != 0 ? panes[i].text : std::string();
        if (text == panes[i].shown)
            continue;
        panes[i].shown = text;
        SendMessageA(bar, SB_SETTEXTA, i, reinterpret_cast<LPARAM>(panes[i].shown.c_str()));
    }
}
