#pragma once

#include "Platform.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// A CPlatform that records what the window asks of it and fails where a test
// says so. It draws nothing; a test that needs OpenGL behind MakeCurrent
// sets onMakeCurrent and onReleaseCurrent to make a real context current,
// and then reads the GL state the window left there.
class CFakePlatform : public CPlatform {
public:
    struct TraceLine {
        std::string file;
        int line;
        std::string text;
    };

    // Scripted behaviour.
    struct Script {
        long defCreateResult = 0;
        int choosePixelFormat = 1;
        bool setPixelFormat = true;
        bool createContext = true;
        // Calls of MakeCurrent, counted from 1, that fail.
        std::set<int> failMakeCurrent;
        bool setTimer = true;
        bool createPalette = true;
        // What GetGLError gives, one per call, before the real error flag.
        std::vector<GLenum> glErrors;
        // The code GetLastError gives after a scripted failure.
        std::uint32_t errorCode = 0;
        // What DescribePixelFormat reports for the window's format.
        PIXELFORMATDESCRIPTOR described = TrueColourFormat();
    };

    // The code the fake reports for a call made with a handle it never gave
    // out, or one already given back.
    static constexpr std::uint32_t kErrorInvalidHandle = 6;

    // The view's request met by 8 bits a colour and 24 depth bits.
    static PIXELFORMATDESCRIPTOR TrueColourFormat();

    CFakePlatform();
    ~CFakePlatform() override;

    Script script;
    std::function<void()> onMakeCurrent;
    std::function<void()> onReleaseCurrent;

    // Every call, in order, by name ("GetDC", "GetGLError", ...).
    std::vector<std::string> calls;
    std::vector<TraceLine> traces;
    std::vector<std::pair<const char*, int>> assertions;
    std::vector<std::pair<WindowMessage, std::uintptr_t>> defaultMessages;
    std::vector<WNDCLASSDESC> registeredClasses;
    CREATESTRUCT createdWith;
    PIXELFORMATDESCRIPTOR requested;
    std::map<std::uintptr_t, unsigned> timers;
    std::vector<LOGPALETTE> createdPalettes;
    int invalidations = 0;
    bool lastInvalidateErased = false;
    int swaps = 0;
    // The parts asked for since the last paint; the parts shown by the last
    // partial swap.
    std::vector<ScreenBox> invalidParts;
    bool invalidWhole = false;
    std::vector<ScreenBox> lastSwappedParts;

    // State the window leaves behind.
    int OpenDCs() const { return openDCs; }
    HGLRC CurrentContext() const { return current; }
    int MakeCurrentCalls() const { return makeCurrentCalls; }
    int LiveContexts() const { return static_cast<int>(contexts.size()); }
    int LivePalettes() const { return static_cast<int>(palettes.size()); }
    HPALETTE SelectedPalette() const { return selectedPalette; }
    std::vector<std::string> TraceTexts() const;
    int CallCount(const std::string& name) const;

    std::string RegisterWndClass(const WNDCLASSDESC& wndClass) override;
    bool CreateWindowHandle(CWnd& wnd, const CREATESTRUCT& cs) override;
    void DestroyWindowHandle() override;
    bool HasWindowHandle() const override { return window != nullptr; }
    long DefWindowProc(WindowMessage message, std::uintptr_t wParam) override;

    HDC GetDC() override;
    void ReleaseDC(HDC hDC) override;
    HDC BeginPaint() override;
    void EndPaint(HDC hDC) override;

    int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd) override;
    bool SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd) override;
    int GetPixelFormat(HDC hDC) override;
    int DescribePixelFormat(HDC hDC, int iPixelFormat, unsigned nBytes,
                            PIXELFORMATDESCRIPTOR* ppfd) override;
    bool SwapBuffers(HDC hDC) override;
    bool SwapBuffersPart(HDC hDC, const std::vector<ScreenBox>& rects) override;

    HGLRC CreateContext(HDC hDC) override;
    bool MakeCurrent(HDC hDC, HGLRC hRC) override;
    bool ReleaseCurrent() override;
    bool DeleteContext(HGLRC hRC) override;

    HPALETTE CreatePalette(const LOGPALETTE* pLogPalette) override;
    HPALETTE SelectPalette(HDC hDC, HPALETTE hPalette, bool bForceBackground) override;
    unsigned RealizePalette(HDC hDC) override;
    bool DeleteObject(HPALETTE hPalette) override;

    std::uintptr_t SetTimer(std::uintptr_t nIDEvent, unsigned nElapse) override;
    void InvalidateRect(bool bErase) override;
    void InvalidatePart(const ScreenBox& rect, bool bErase) override;
    bool GetPaintRegion(HDC hDC, std::vector<ScreenBox>* rects) override;

    std::uint32_t GetLastError() override;
    void Trace(const char* file, int line, const std::string& text) override;
    void DebugAssertFailed(const char* file, int line) override;
    GLenum GetGLError() override;

private:
    HDC CheckedDC(HDC hDC);
    template <typename Handle>
    Handle NewHandle();

    CWnd* window = nullptr;
    std::uintptr_t nextHandle = 0x1000;
    HDC windowDC = nullptr;
    int openDCs = 0;
    int pixelFormat = 0;
    int makeCurrentCalls = 0;
    HGLRC current = nullptr;
    std::set<HGLRC> contexts;
    std::set<HPALETTE> palettes;
    HPALETTE selectedPalette = nullptr;
    std::uint32_t lastError = 0;
};
