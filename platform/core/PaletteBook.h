#pragma once

#include "PlatformTypes.h"

#include <cstdint>
#include <map>
#include <memory>

// The logical palettes of a window system whose visuals are all true-colour:
// kept, selected and deleted, never realized. A failing call gives its GetLastError code in
// *error.
class CPaletteBook {
public:
    HPALETTE Create(const LOGPALETTE* pLogPalette, std::uint32_t* error);
    // Gives the palette it replaced.
    HPALETTE Select(HPALETTE hPalette);
    bool Delete(HPALETTE hPalette, std::uint32_t* error);

private:
    std::map<HPALETTE, std::unique_ptr<LOGPALETTE>> palettes;
    HPALETTE selected = nullptr;
};
