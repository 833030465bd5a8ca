// The off-screen OpenGL context on Windows: the one CEglContext stands for
// on Linux, made through WGL. WGL needs a window's device context with a
// pixel format to make a context on; each context gets a hidden window of
// its own for that, and draws, like everywhere else, into framebuffer
// objects only. A window dies with the thread that made it, and Mesa's
// start-up makes contexts on a thread of its own: a context made current on
// another thread first gets a window of that thread, of the same format.
#include "EglContext.h"

#include "WindowsApi.h"

namespace {

const char kClassName[] = "ZentharGLContext";

bool RegisterContextClass()
{
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        // One device context for the window's whole life: the context is made
        // current on it again and again.
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClassName;
        return RegisterClassA(&windowClass) != 0;
    }();
    return registered;
}

// What the back buffer needs of the window's format: RGBA that OpenGL draws
// with. Depth and double buffering are the framebuffer objects' own.
PIXELFORMATDESCRIPTOR ContextFormatRequest()
{
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

// A hidden window of the calling thread with that pixel format (0: the
// best for the request), and its device context; null when either cannot
// be had, with the cause in *error.
HDC MakeFormatWindow(int format, std::string* error)
{
    if (!RegisterContextClass()) {
        *error = "cannot register the OpenGL context's window class";
        return nullptr;
    }
    HWND window = CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr) {
        *error = "cannot create the OpenGL context's window";
        return nullptr;
    }
    HDC dc = GetDC(window);
    const PIXELFORMATDESCRIPTOR request = ContextFormatRequest();
    if (format == 0)
        format = ChoosePixelFormat(dc, &request);
    PIXELFORMATDESCRIPTOR described{};
    if (format == 0 || DescribePixelFormat(dc, format, sizeof(described), &described) == 0 ||
        (described.dwFlags & PFD_SUPPORT_OPENGL) == 0 || described.iPixelType != PFD_TYPE_RGBA) {
        *error = "there is no OpenGL pixel format";
        DestroyWindow(window);
        return nullptr;
    }
    if (!SetPixelFormat(dc, format, &described)) {
        *error = "the OpenGL pixel format cannot be set";
        DestroyWindow(window);
        return nullptr;
    }
    return dc;
}

// The thread a context's window belongs to, kept beside the window.
DWORD WindowThread(HDC dc)
{
    return GetWindowThreadProcessId(WindowFromDC(dc), nullptr);
}

} // namespace

CEglContext::CEglContext(void* display, void* context) : display(display), context(context) {}

std::unique_ptr<CEglContext> CEglContext::Create(std::string* error)
{
    HDC dc = MakeFormatWindow(0, error);
    if (dc == nullptr)
        return nullptr;
    HGLRC rc = wglCreateContext(dc);
    if (rc == nullptr) {
        *error = "cannot create an OpenGL rendering context";
        DestroyWindow(WindowFromDC(dc));
        return nullptr;
    }
    return std::unique_ptr<CEglContext>(new CEglContext(dc, rc));
}

CEglContext::~CEglContext()
{
    if (IsCurrent())
        ReleaseCurrent();
    wglDeleteContext(static_cast<HGLRC>(context));
    DestroyWindow(WindowFromDC(static_cast<HDC>(display)));
}

bool CEglContext::MakeCurrent()
{
    HDC dc = static_cast<HDC>(display);
    if (WindowThread(dc) != GetCurrentThreadId()) {
        std::string ignored;
        HDC own = MakeFormatWindow(GetPixelFormat(dc), &ignored);
        if (own == nullptr)
            return false;
        // The old window is its thread's to destroy, or gone with it.
        if (IsWindow(WindowFromDC(dc)))
            PostMessageA(WindowFromDC(dc), WM_CLOSE, 0, 0);
        display = dc = own;
    }
    return wglMakeCurrent(dc, static_cast<HGLRC>(context)) != FALSE;
}

bool CEglContext::IsCurrent() const
{
    return wglGetCurrentContext() == static_cast<HGLRC>(context);
}

void CEglContext::ReleaseCurrent()
{
    wglMakeCurrent(nullptr, nullptr);
}

bool CEglContext::AnyCurrent()
{
    return wglGetCurrentContext() != nullptr;
}
