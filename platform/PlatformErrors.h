#pragma once

#include <cstdint>

// The GetLastError codes of every window system: the window code traces
// them and the programs turn them into one line for the user, so they mean
// the same wherever the window is.
enum PlatformError : std::uint32_t {
    kErrorInvalidHandle = 6,
    kErrorNoOpenGL = 0x2001,
    kErrorNoDoubleBufferedFormat = 0x2002,
    kErrorInvalidPixelFormat = 0x2003,
    kErrorContextCreation = 0x2005,
    kErrorMakeCurrent = 0x2006,
    kErrorNoTimer = 0x2007,
    kErrorNotPainting = 0x2008,
};
