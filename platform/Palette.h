#pragma once

#include "Platform.h"

// A logical palette object. It may exist without a system palette behind it
// (when CreatePalette failed); selecting it then changes nothing.
class CPalette {
public:
    explicit CPalette(CPlatform& platform);
    ~CPalette();
    CPalette(const CPalette&) = delete;
    CPalette& operator=(const CPalette&) = delete;

    bool CreatePalette(const LOGPALETTE* pLogPalette);
    HPALETTE GetSafeHandle() const { return hPalette; }

private:
    CPlatform& platform;
    HPALETTE hPalette = nullptr;
};
