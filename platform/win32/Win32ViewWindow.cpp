/*
 * Wraps one real child window: its procedure turns Windows messages into CWin32WindowEvents calls,
 * and finished frames are copied onto it through GDI. Create hands the object's pointer to
 * Windows, and ViewProc keeps it in the window's user data to find the object again. On WM_PAINT,
 * PaintMessage first records the update region, then holds paintDC for the length of events.Paint;
 * Present draws only within that span.
 */
#include "Win32ViewWindow.h"

#include "Framebuffer.h"
#include "TopDownDib.h"
#include "WindowsApi.h"

#include <algorithm>
#include <string>

namespace {

// Regions split into more bands than this are painted as their bounding box.
constexpr DWORD kMaxParts = 64;

LRESULT CALLBACK ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // handle is set once CreateWindowExA has returned and cleared before Destroy calls
    // DestroyWindow, so the messages sent inside those two calls get the default handling and
    // never reach events.
    auto* window = reinterpret_cast<CWin32ViewWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (window == nullptr || window->Handle() != hwnd)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    const long long answer = window->Procedure(message, wParam, lParam);
    return answer >= 0 ? static_cast<LRESULT>(answer)
                       : DefWindowProcA(hwnd, message, wParam, lParam);
}

// One window class for each pair of style and cursor, told apart by name: style 3 with the arrow
// gives "ZentharView:3:arrow". A class already registered is reused, since registering the same
// name twice fails.
std::string ClassFor(std::uint32_t classStyle, bool arrowCursor)
{
    const std::string name =
        "ZentharView:" + std::to_string(classStyle) + (arrowCursor ? ":arrow" : ":none");
    WNDCLASSA existing;
    if (GetClassInfoA(GetModuleHandleA(nullptr), name.c_str(), &existing))
        return name;
    WNDCLASSA windowClass{};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = ViewProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = arrowCursor ? LoadCursorA(nullptr, IDC_ARROW) : nullptr;
    windowClass.lpszClassName = name.c_str();
    return RegisterClassA(&windowClass) != 0 ? name : std::string();
}

} // namespace

CWin32ViewWindow::CWin32ViewWindow(CWin32WindowEvents& events) : events(events) {}

CWin32ViewWindow::~CWin32ViewWindow()
{
    Destroy();
}

bool CWin32ViewWindow::Create(void* parent, int childId, std::uint32_t style, std::uint32_t exStyle,
                              std::uint32_t classStyle, bool arrowCursor)
{
    if (handle != nullptr)
        return false;
    const std::string name = ClassFor(classStyle, arrowCursor);
    if (name.empty())
        return false;
    // The handle is known before the first message that needs it.
    HWND hwnd = CreateWindowExA(
        exStyle, name.c_str(), "", style, 0, 0, 0, 0, static_cast<HWND>(parent),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(childId)), GetModuleHandleA(nullptr), this);
    handle = hwnd;
    return hwnd != nullptr;
}

void CWin32ViewWindow::Destroy()
{
    // Cleared first, so that messages sent during the destruction find no window here. IsWindow is
    // asked because Windows may have destroyed the child with its parent already.
    HWND hwnd = static_cast<HWND>(handle);
    handle = nullptr;
    if (hwnd != nullptr && IsWindow(hwnd))
        DestroyWindow(hwnd);
}

bool CWin32ViewWindow::Alive() const
{
    return handle != nullptr && IsWindow(static_cast<HWND>(handle));
}

int CWin32ViewWindow::Width() const
{
    RECT client{};
    if (handle != nullptr)
        GetClientRect(static_cast<HWND>(handle), &client);
    return client.right - client.left;
}

int CWin32ViewWindow::Height() const
{
    RECT client{};
    if (handle != nullptr)
        GetClientRect(static_cast<HWND>(handle), &client);
    return client.bottom - client.top;
}

bool CWin32ViewWindow::Shown() const
{
    HWND hwnd = static_cast<HWND>(handle);
    // IsWindowVisible takes the parents' visibility into account but stays true in a minimised
    // window, hence the second test on the top-level one.
    return hwnd != nullptr && IsWindowVisible(hwnd) && !IsIconic(GetAncestor(hwnd, GA_ROOT));
}

bool CWin32ViewWindow::StartTimer(std::uintptr_t id, unsigned period)
{
    // With no callback given, the timer arrives as WM_TIMER and goes through Procedure.
    return handle != nullptr && SetTimer(static_cast<HWND>(handle), id, period, nullptr) != 0;
}

void CWin32ViewWindow::Invalidate(const ScreenBox* part)
{
    if (handle == nullptr)
        return;
    if (part == nullptr) {
        InvalidateRect(static_cast<HWND>(handle), nullptr, FALSE);
        return;
    }
    const RECT rect{part->left, part->top, part->right, part->bottom};
    InvalidateRect(static_cast<HWND>(handle), &rect, FALSE);
}

bool CWin32ViewWindow::PaintParts(std::vector<ScreenBox>* parts) const
{
    if (paintWhole)
        return false;
    // Appends: what the caller's list already holds stays.
    parts->insert(parts->end(), paintParts.begin(), paintParts.end());
    return true;
}

long long CWin32ViewWindow::Procedure(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case WM_SIZE:
        events.Resized();
        return 0;
    case WM_PAINT:
        PaintMessage();
        return 0;
    case WM_ERASEBKGND:
        // The view erases through the platform, never through a brush.
        return 1;
    case WM_TIMER:
        events.Timer(wParam);
        return 0;
    case WM_CHAR:
        // Bits 16 to 23 of lParam are the scan code: 0x001E0001 gives 0x1E.
        events.Character(static_cast<unsigned>(wParam), static_cast<unsigned>(lParam >> 16) & 0xFF);
        return 0;
    case WM_MOUSEACTIVATE:
        SetFocus(static_cast<HWND>(handle));
        return MA_ACTIVATE;
    default:
        // Negative means not handled: ViewProc then asks DefWindowProcA, so a real answer must be
        // 0 or more.
        return -1;
    }
}

void CWin32ViewWindow::PaintMessage()
{
    HWND hwnd = static_cast<HWND>(handle);
    // What the paint covers, read before BeginPaint validates it.
    paintWhole = true;
    paintParts.clear();
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    RECT client{};
    GetClientRect(hwnd, &client);
    if (GetUpdateRgn(hwnd, region, FALSE) > NULLREGION) {
        RECT box{};
        GetRgnBox(region, &box);
        // Judged by the bounding box alone: small parts in two opposite corners of the client area
        // also count as whole.
        const bool whole = box.left <= 0 && box.top <= 0 && box.right >= client.right &&
                           box.bottom >= client.bottom;
        // The first call only asks for the size, the second fills the data.
        const DWORD bytes = GetRegionData(region, 0, nullptr);
        std::vector<unsigned char> data(bytes);
        auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
        if (!whole && bytes > 0 && GetRegionData(region, bytes, rgn) == bytes) {
            paintWhole = false;
            const auto* rects = reinterpret_cast<const RECT*>(rgn->Buffer);
            // 64 rectangles are still passed on one by one; 65 become the single box around them.
            if (rgn->rdh.nCount > kMaxParts) {
                paintParts.push_back(ScreenBox{box.left, box.top, box.right, box.bottom});
            } else {
                for (DWORD i = 0; i < rgn->rdh.nCount; ++i)
                    paintParts.push_back(
                        ScreenBox{rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
            }
        }
    }
    DeleteObject(region);

    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    // Painting reports true from here until the reset below, which comes before EndPaint because
    // the device context is not valid after it.
    paintDC = dc;
    events.Paint();
    paintDC = nullptr;
    EndPaint(hwnd, &paint);
}

void CWin32ViewWindow::Present(const CFramebuffer& back, const ScreenBox& shown,
                               const std::vector<ScreenBox>* parts)
{
    if (paintDC == nullptr)
        return;
    if (parts == nullptr) {
        Blit(back, shown);
        return;
    }
    for (const ScreenBox& part : *parts)
        Blit(back, part);
}

void CWin32ViewWindow::Blit(const CFramebuffer& back, const ScreenBox& box)
{
    const int width = box.Width();
    const int height = box.Height();
    if (width <= 0 || height <= 0)
        return;
    // One 32-bit word a pixel with no padding between rows: a box of 100 x 50 takes 5000 words at
    // 400 bytes a row. The vector is a member so that its memory serves later blits too.
    staging.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    back.Read(reinterpret_cast<unsigned char*>(staging.data()), width * 4, box);
    BITMAPINFO info = TopDownDib(width, height);
    // The box's corner is the target position, so back buffer and window share the same
    // coordinates; the source is the whole staging picture, from its first row.
    SetDIBitsToDevice(static_cast<HDC>(paintDC), box.left, box.top, static_cast<DWORD>(width),
                      static_cast<DWORD>(height), 0, 0, 0, static_cast<UINT>(height),
                      staging.data(), &info, DIB_RGB_COLORS);
}
