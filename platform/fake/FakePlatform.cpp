/*
 * Stands in for a window system in memory: it logs calls by name, keeps their arguments for a test
 * to look at, and answers from a script that can make chosen steps fail. Handles are made-up
 * numbers, checked against the ones given out. A view has to go through the usual order here too:
 * a DC, then a pixel format, then a context, then making it current. Invalidations pile up until
 * EndPaint clears them.
 */
#include "FakePlatform.h"

#include "PixelFormatRequest.h"
#include "Wnd.h"

#include <algorithm>

// Red sits at bits 16 to 23, green at 8 to 15 and blue at 0 to 7, so a pixel reads as 0xRRGGBB.
PIXELFORMATDESCRIPTOR CFakePlatform::TrueColourFormat()
{
    PIXELFORMATDESCRIPTOR pfd = ViewPixelFormatRequest();
    pfd.cRedBits = 8;
    pfd.cRedShift = 16;
    pfd.cGreenBits = 8;
    pfd.cGreenShift = 8;
    pfd.cBlueBits = 8;
    pfd.cBlueShift = 0;
    pfd.cDepthBits = 24;
    return pfd;
}

CFakePlatform::CFakePlatform() = default;

CFakePlatform::~CFakePlatform() = default;

// One counter serves every handle type, so a DC, a context and a palette never share a value. The
// results are not addresses and must not be dereferenced.
template <typename Handle>
Handle CFakePlatform::NewHandle()
{
    nextHandle += 0x10;
    return reinterpret_cast<Handle>(nextHandle);
}

std::vector<std::string> CFakePlatform::TraceTexts() const
{
    std::vector<std::string> texts;
    for (const TraceLine& t : traces)
        texts.push_back(t.text);
    return texts;
}

int CFakePlatform::CallCount(const std::string& name) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// The name carries the count so far: the first class is FakeClass1, the second FakeClass2, even
// for equal descriptions.
std::string CFakePlatform::RegisterWndClass(const WNDCLASSDESC& wndClass)
{
    calls.push_back("RegisterWndClass");
    registeredClasses.push_back(wndClass);
    return "FakeClass" + std::to_string(registeredClasses.size());
}

// A new window gets a new DC value, so handles from before it fail CheckedDC.
bool CFakePlatform::CreateWindowHandle(CWnd& wnd, const CREATESTRUCT& cs)
{
    calls.push_back("CreateWindowHandle");
    createdWith = cs;
    window = &wnd;
    windowDC = NewHandle<HDC>();
    return true;
}

// windowDC and the contexts stay, so a view can still release and delete them after its window has
// gone.
void CFakePlatform::DestroyWindowHandle()
{
    calls.push_back("DestroyWindowHandle");
    window = nullptr;
    timers.clear();
}

long CFakePlatform::DefWindowProc(WindowMessage message, std::uintptr_t wParam)
{
    calls.push_back("DefWindowProc");
    defaultMessages.emplace_back(message, wParam);
    if (message == WindowMessage::Create)
        return script.defCreateResult;
    return message == WindowMessage::EraseBkgnd ? 1 : 0;
}

// GetDC hands out the same value each time, so validity rests on the count: after two GetDC and
// one ReleaseDC the handle still works, after the second release it does not.
HDC CFakePlatform::CheckedDC(HDC hDC)
{
    if (hDC == nullptr || hDC != windowDC || openDCs == 0) {
        lastError = kErrorInvalidHandle;
        return nullptr;
    }
    return hDC;
}

HDC CFakePlatform::GetDC()
{
    calls.push_back("GetDC");
    if (windowDC == nullptr)
        windowDC = NewHandle<HDC>();
    ++openDCs;
    return windowDC;
}

void CFakePlatform::ReleaseDC(HDC hDC)
{
    calls.push_back("ReleaseDC");
    if (CheckedDC(hDC) != nullptr)
        --openDCs;
}

// Goes through GetDC, so one paint adds to the log and the open count of both.
HDC CFakePlatform::BeginPaint()
{
    calls.push_back("BeginPaint");
    return GetDC();
}

void CFakePlatform::EndPaint(HDC hDC)
{
    calls.push_back("EndPaint");
    // Cleared only here, so GetPaintRegion can answer during the paint. Whatever is invalidated
    // while painting is dropped with the rest.
    invalidParts.clear();
    invalidWhole = false;
    ReleaseDC(hDC);
}

int CFakePlatform::ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd)
{
    calls.push_back("ChoosePixelFormat");
    if (CheckedDC(hDC) == nullptr || ppfd == nullptr)
        return 0;
    // A scripted 0 means failure, and requested then keeps its earlier value.
    if (script.choosePixelFormat == 0) {
        lastError = script.errorCode;
        return 0;
    }
    requested = *ppfd;
    return script.choosePixelFormat;
}

bool CFakePlatform::SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR*)
{
    calls.push_back("SetPixelFormat");
    if (CheckedDC(hDC) == nullptr)
        return false;
    // A format can be set only once, as for a real window; a second call fails even with the same
    // number.
    if (!script.setPixelFormat || pixelFormat != 0) {
        lastError = script.errorCode;
        return false;
    }
    pixelFormat = iPixelFormat;
    return true;
}

int CFakePlatform::GetPixelFormat(HDC hDC)
{
    calls.push_back("GetPixelFormat");
    return CheckedDC(hDC) == nullptr ? 0 : pixelFormat;
}

// Returns the index asked about, not the number of formats. A null ppfd or too small nBytes still
// succeeds, but nothing is written.
int CFakePlatform::DescribePixelFormat(HDC hDC, int iPixelFormat, unsigned nBytes,
                                       PIXELFORMATDESCRIPTOR* ppfd)
{
    calls.push_back("DescribePixelFormat");
    if (CheckedDC(hDC) == nullptr || iPixelFormat < 1)
        return 0;
    if (ppfd != nullptr && nBytes >= sizeof(PIXELFORMATDESCRIPTOR))
        *ppfd = script.described;
    return iPixelFormat;
}

bool CFakePlatform::SwapBuffers(HDC hDC)
{
    calls.push_back("SwapBuffers");
    if (CheckedDC(hDC) == nullptr)
        return false;
    ++swaps;
    return true;
}

// Only this swap records its boxes; a whole SwapBuffers leaves lastSwappedParts as it was.
bool CFakePlatform::SwapBuffersPart(HDC hDC, const std::vector<ScreenBox>& rects)
{
    calls.push_back("SwapBuffersPart");
    if (CheckedDC(hDC) == nullptr)
        return false;
    ++swaps;
    lastSwappedParts = rects;
    return true;
}

HGLRC CFakePlatform::CreateContext(HDC hDC)
{
    calls.push_back("CreateContext");
    if (CheckedDC(hDC) == nullptr)
        return nullptr;
    // The context takes its format from the DC, so SetPixelFormat must have succeeded first.
    if (pixelFormat == 0 || !script.createContext) {
        lastError = script.errorCode;
        return nullptr;
    }
    const HGLRC hRC = NewHandle<HGLRC>();
    contexts.insert(hRC);
    return hRC;
}

bool CFakePlatform::MakeCurrent(HDC hDC, HGLRC hRC)
{
    calls.push_back("MakeCurrent");
    ++makeCurrentCalls;
    // Calls are counted from 1, failed ones included, and before the handles are checked: a script
    // holding 2 fails just the second call.
    if (script.failMakeCurrent.count(makeCurrentCalls) != 0) {
        lastError = script.errorCode;
        return false;
    }
    if (CheckedDC(hDC) == nullptr)
        return false;
    // A null context fails here as well; letting go is ReleaseCurrent's job.
    if (contexts.count(hRC) == 0) {
        lastError = kErrorInvalidHandle;
        return false;
    }
    current = hRC;
    if (onMakeCurrent)
        onMakeCurrent();
    return true;
}

bool CFakePlatform::ReleaseCurrent()
{
    calls.push_back("ReleaseCurrent");
    // The hook runs while the context still counts as current, and not at all when there is none.
    if (current != nullptr && onReleaseCurrent)
        onReleaseCurrent();
    current = nullptr;
    return true;
}

bool CFakePlatform::DeleteContext(HGLRC hRC)
{
    calls.push_back("DeleteContext");
    if (contexts.erase(hRC) == 0)
        return false;
    // Deleting the current context leaves none current, without running onReleaseCurrent.
    if (current == hRC)
        current = nullptr;
    return true;
}

HPALETTE CFakePlatform::CreatePalette(const LOGPALETTE* pLogPalette)
{
    calls.push_back("CreatePalette");
    if (pLogPalette == nullptr || !script.createPalette) {
        lastError = script.errorCode;
        return nullptr;
    }
    createdPalettes.push_back(*pLogPalette);
    const HPALETTE hPalette = NewHandle<HPALETTE>();
    palettes.insert(hPalette);
    return hPalette;
}

// The palette handle is not checked; only the DC is.
HPALETTE CFakePlatform::SelectPalette(HDC hDC, HPALETTE hPalette, bool)
{
    calls.push_back("SelectPalette");
    if (CheckedDC(hDC) == nullptr)
        return nullptr;
    const HPALETTE old = selectedPalette;
    selectedPalette = hPalette;
    return old;
}

unsigned CFakePlatform::RealizePalette(HDC hDC)
{
    calls.push_back("RealizePalette");
    // Reports 256 entries whatever the size of the selected palette.
    return CheckedDC(hDC) == nullptr || selectedPalette == nullptr ? 0 : 256;
}

bool CFakePlatform::DeleteObject(HPALETTE hPalette)
{
    calls.push_back("DeleteObject");
    // A second delete of the same handle gives false. The palette stays selected if it was.
    return palettes.erase(hPalette) != 0;
}

std::uintptr_t CFakePlatform::SetTimer(std::uintptr_t nIDEvent, unsigned nElapse)
{
    calls.push_back("SetTimer");
    if (window == nullptr || !script.setTimer || nIDEvent == 0) {
        lastError = script.errorCode;
        return 0;
    }
    // An id already running just gets the new period. Nothing fires by itself here.
    timers[nIDEvent] = nElapse;
    return nIDEvent;
}

void CFakePlatform::InvalidateRect(bool bErase)
{
    calls.push_back("InvalidateRect");
    ++invalidations;
    lastInvalidateErased = bErase;
    // Outweighs any parts asked for, before or after, until EndPaint.
    invalidWhole = true;
}

void CFakePlatform::InvalidatePart(const ScreenBox& rect, bool bErase)
{
    calls.push_back("InvalidatePart");
    ++invalidations;
    lastInvalidateErased = bErase;
    invalidParts.push_back(rect);
}

// On false *rects is left as it was, and the caller paints everything.
bool CFakePlatform::GetPaintRegion(HDC, std::vector<ScreenBox>* rects)
{
    calls.push_back("GetPaintRegion");
    // A paint nobody asked for, as a test makes it, is a whole one.
    if (invalidWhole || invalidParts.empty())
        return false;
    *rects = invalidParts;
    return true;
}

std::uint32_t CFakePlatform::GetLastError()
{
    calls.push_back("GetLastError");
    // Reading the error does not clear it, and later successes leave it standing.
    return lastError;
}

void CFakePlatform::Trace(const char* file, int line, const std::string& text)
{
    // Traces and assertions have their own lists and do not appear in calls.
    traces.push_back({file, line, text});
}

void CFakePlatform::DebugAssertFailed(const char* file, int line)
{
    assertions.emplace_back(file, line);
}

GLenum CFakePlatform::GetGLError()
{
    calls.push_back("GetGLError");
    // Scripted errors come out one per call, oldest first; once they run out, the base class
    // answers.
    if (script.glErrors.empty())
        return CPlatform::GetGLError();
    const GLenum error = script.glErrors.front();
    script.glErrors.erase(script.glErrors.begin());
    return error;
}
