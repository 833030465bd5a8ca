// zenthar-frame-probe.exe: chosen frames of the scene as a Windows build
// draws them, for the Linux side to hold against its headless render.
//
//   zenthar-frame-probe offscreen|view WIDTH HEIGHT DIR FRAME...
//
// offscreen: the frame writer's renderer on a WGL context, read back from
// its framebuffer. view: the window program's view in a window of that
// client size, each chosen frame read back from the window after the paint
// that drew it: what GDI shows, whole frames and partial ones alike.
// Writes DIR/frame-N.rgb (rows top first, 3 bytes a pixel) and, for view,
// how many of the paints were partial on standard output.
#include "CommandLine.h"
#include "FrameRenderer.h"
#include "OffscreenContext.h"
#include "TopDownDib.h"
#include "ViewHost.h"
#include "ViewSetup.h"
#include "WindowsApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

bool WriteRgb(const std::string& dir, int frame, const std::vector<unsigned char>& rgb)
{
    const std::string path = dir + "/frame-" + std::to_string(frame) + ".rgb";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
    return std::fclose(file) == 0 && written;
}

int Offscreen(int width, int height, const std::string& dir, const std::set<int>& frames)
{
    std::string error;
    std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(width, height, &error);
    if (!context) {
        std::fprintf(stderr, "frame-probe: %s\n", error.c_str());
        return 1;
    }
    FrameRenderer renderer(*context);
    while (renderer.FrameNumber() < *frames.rbegin()) {
        renderer.RenderNext();
        if (frames.count(renderer.FrameNumber()) == 0)
            continue;
        // RGBA, bottom row first.
        const std::vector<std::uint8_t> pixels = renderer.Pixels();
        std::vector<unsigned char> rgb;
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
                rgb.insert(rgb.end(), pixels.begin() + at, pixels.begin() + at + 3);
            }
        }
        if (!WriteRgb(dir, renderer.FrameNumber(), rgb))
            return 1;
    }
    return 0;
}

std::vector<unsigned char> Grab(HWND window, int width, int height)
{
    BITMAPINFO info = TopDownDib(width, height);
    void* bits = nullptr;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<unsigned char> rgb;
    const auto* bgra = static_cast<const unsigned char*>(bits);
    for (int i = 0; i < width * height; ++i) {
        rgb.push_back(bgra[i * 4 + 2]);
        rgb.push_back(bgra[i * 4 + 1]);
        rgb.push_back(bgra[i * 4 + 0]);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return rgb;
}

int View(int width, int height, const std::string& dir, const std::set<int>& frames)
{
    WNDCLASSA host{};
    host.lpfnWndProc = DefWindowProcA;
    host.hInstance = GetModuleHandleA(nullptr);
    host.lpszClassName = "ZentharProbeHost";
    RegisterClassA(&host);
    HWND top = CreateWindowExA(0, host.lpszClassName, "Zenthar probe", WS_POPUP | WS_VISIBLE, 0, 0,
                               width + 64, height + 64, nullptr, nullptr, host.hInstance, nullptr);
    ProgramOptions options;
    // Quicker than the program's 50 ms; every tick still gives one paint.
    options.framePeriod = 10;
    CViewSetup setup(options, false);
    CViewHost view;
    if (top == nullptr || !view.Create(top, 1, WS_CHILD | WS_VISIBLE, setup)) {
        std::fprintf(stderr, "frame-probe: %s\n", view.FailureCause().c_str());
        return 1;
    }
    HWND pane = static_cast<HWND>(view.Handle());
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(pane, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(pane, GWL_EXSTYLE)));
    MoveWindow(pane, 0, 0, outer.right - outer.left, outer.bottom - outer.top, TRUE);
    view.Show();

    int painted = 0;
    int partial = 0;
    MSG message;
    while (painted < *frames.rbegin() && GetMessageA(&message, nullptr, 0, 0) > 0) {
        const bool paint = message.hwnd == pane && message.message == WM_PAINT;
        if (paint) {
            RECT box{};
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            if (GetUpdateRgn(pane, region, FALSE) > NULLREGION) {
                GetRgnBox(region, &box);
                if (box.left > 0 || box.top > 0 || box.right < width || box.bottom < height)
                    ++partial;
            }
            DeleteObject(region);
        }
        DispatchMessageA(&message);
        if (paint && frames.count(++painted) != 0 &&
            !WriteRgb(dir, painted, Grab(pane, width, height)))
            return 1;
    }
    std::printf("partial paints: %d of %d\n", partial, painted);
    view.Destroy();
    DestroyWindow(top);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: frame-probe offscreen|view WIDTH HEIGHT DIR FRAME...\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    std::set<int> frames;
    for (int i = 5; i < argc; ++i)
        frames.insert(std::max(1, std::atoi(argv[i])));
    if (mode == "offscreen")
        return Offscreen(width, height, argv[4], frames);
    if (mode == "view")
        return View(width, height, argv[4], frames);
    std::fprintf(stderr, "frame-probe: unknown mode '%s'\n", mode.c_str());
    return 2;
}
