// zenthar-swap-bench.exe WIDTH HEIGHT: the presentation the Windows
// programs do not use, for comparison: the scene drawn straight into a
// top-level window's double-buffered pixel format and shown with a plain
// SwapBuffers, every 50 ms. One line on standard error per frame, as the
// view's trace gives one per paint.
#include "WindowsApi.h"
#include "demoscene/GLDemoScene.h"
#include "demoscene/SceneProjection.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Globals, because BenchProc reaches the scene and the device context through them. main sets both
// before the loop that dispatches the paints.
CGLDemoScene* scene = nullptr;
HDC windowDC = nullptr;

// Each timer tick only marks the window as stale; the drawing happens in the WM_PAINT that
// follows. Ticks that arrive before that paint merge into one, so a slow frame lowers the rate and
// does not build up a queue.
LRESULT CALLBACK BenchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // Marks the window as up to date; without it Windows would keep sending WM_PAINT. The
        // device context it returns is not used, since the GL context is current on windowDC.
        BeginPaint(window, &paint);
        scene->Render();
        SwapBuffers(windowDC);
        EndPaint(window, &paint);
        std::fprintf(stderr, "zenthar.view: OnPaint\n");
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims that the background is erased, so nothing is filled in between frames.
        return 1;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Both sizes are needed: with only one argument the default 640 x 480 applies.
    const int width = argc > 2 ? std::atoi(argv[1]) : 640;
    const int height = argc > 2 ? std::atoi(argv[2]) : 480;
    WNDCLASSA benchClass{};
    // Gives the window one device context for its whole life, so the pixel format, the GL context
    // and the swaps all use the same one.
    benchClass.style = CS_OWNDC;
    benchClass.lpfnWndProc = BenchProc;
    benchClass.hInstance = GetModuleHandleA(nullptr);
    benchClass.lpszClassName = "ZentharSwapBench";
    RegisterClassA(&benchClass);
    HWND window =
        CreateWindowExA(0, benchClass.lpszClassName, "Zenthar", WS_POPUP | WS_VISIBLE, 0, 0, width,
                        height, nullptr, nullptr, benchClass.hInstance, nullptr);
    windowDC = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    const int format = ChoosePixelFormat(windowDC, &pfd);
    // A window's pixel format can be set only once, and it must be set before the GL context is
    // created.
    if (format == 0 || !SetPixelFormat(windowDC, format, &pfd)) {
        std::fprintf(stderr, "swap-bench: no OpenGL pixel format\n");
        return 1;
    }
    HGLRC context = wglCreateContext(windowDC);
    if (context == nullptr || !wglMakeCurrent(windowDC, context)) {
        std::fprintf(stderr, "swap-bench: no OpenGL context\n");
        return 1;
    }
    CGLDemoScene demo;
    demo.Create();
    SetSceneProjection(width, height);
    scene = &demo;
    SetTimer(window, 1, 50, nullptr);
    MSG message;
    // GetMessageA returns 0 for the quit message and -1 on an error; both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context);
    return 0;
}
