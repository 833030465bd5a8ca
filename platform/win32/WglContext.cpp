// The off-screen OpenGL context on Windows: the one CEglContext stands for
// on Linux, made through WGL. WGL needs a window's device context with a
// pixel format to make a context on; each context gets a hidden window of
// its own for that, and draws, like everywhere else, into framebuffer
// objects only.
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

} // namespace

CEglContext::CEglContext(void* display, void* context) : display(display), context(context) {}

std::unique_ptr<CEglContext> CEglContext::Create(std::string* error)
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
    const int format = ChoosePixelFormat(dc, &request);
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
    HGLRC rc = wglCreateContext(dc);
    if (rc == nullptr) {
        *error = "cannot create an OpenGL rendering context";
        DestroyWindow(window);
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
    return wglMakeCurrent(static_cast<HDC>(display), static_cast<HGLRC>(context)) != FALSE;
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
