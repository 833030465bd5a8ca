#pragma once

#include <cstdint>
#include <string>

// The handful of window-system records and handles the window code is written
// against. The names are the ones the window code uses; the layout is our own
// and nothing outside this program reads it.

// Opaque handles. Each implementation of CPlatform decides what they point
// at; the window code only stores, passes and compares them.
struct OpaqueDC;
struct OpaqueGLRC;
struct OpaquePalette;
using HDC = OpaqueDC*;
using HGLRC = OpaqueGLRC*;
using HPALETTE = OpaquePalette*;

// Pixel format flags.
constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x00000001;
constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
constexpr std::uint32_t PFD_NEED_PALETTE = 0x00000080;

// Pixel types and layer types.
constexpr std::uint8_t PFD_TYPE_RGBA = 0;
constexpr std::uint8_t PFD_MAIN_PLANE = 0;

// A pixel format, as asked for and as described back. nSize is the size the
// request declares (40); implementations do not rely on it.
struct PIXELFORMATDESCRIPTOR {
    std::uint16_t nSize = 0;
    std::uint16_t nVersion = 0;
    std::uint32_t dwFlags = 0;
    std::uint8_t iPixelType = 0;
    std::uint8_t cColorBits = 0;
    std::uint8_t cRedBits = 0;
    std::uint8_t cRedShift = 0;
    std::uint8_t cGreenBits = 0;
    std::uint8_t cGreenShift = 0;
    std::uint8_t cBlueBits = 0;
    std::uint8_t cBlueShift = 0;
    std::uint8_t cAlphaBits = 0;
    std::uint8_t cAccumBits = 0;
    std::uint8_t cDepthBits = 0;
    std::uint8_t cStencilBits = 0;
    std::uint8_t cAuxBuffers = 0;
    std::uint8_t iLayerType = 0;
};

struct PALETTEENTRY {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
};

// A logical palette with room for the 256 entries of an 8-bit format.
struct LOGPALETTE {
    static constexpr int kMaxEntries = 256;
    std::uint16_t palVersion = 0;
    std::uint16_t palNumEntries = 0;
    PALETTEENTRY palPalEntry[kMaxEntries];
};

// Window styles and extended styles.
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;

// Window class styles.
constexpr std::uint32_t CS_VREDRAW = 0x0001;
constexpr std::uint32_t CS_HREDRAW = 0x0002;
constexpr std::uint32_t CS_DBLCLKS = 0x0008;

enum class SystemCursor { None, Arrow };

// What a registered window class carries that a window shows: how it
// redraws and its cursor. No background brush, since the window never
// erases, and no icon, since it is a child window.
struct WNDCLASSDESC {
    std::uint32_t style = 0;
    SystemCursor cursor = SystemCursor::None;
};

struct CREATESTRUCT {
    std::uint32_t style = 0;
    std::uint32_t dwExStyle = 0;
    std::string lpszClass;
};

// Size change kind of an ordinary resize.
constexpr unsigned SIZE_RESTORED = 0;

// The events whose default handling a window can ask for.
enum class WindowMessage { Create, Size, Paint, Timer, EraseBkgnd, Char, Destroy };
