/*
 * Keeps a copy of each LOGPALETTE and uses the copy's own address as its handle, so two live
 * palettes cannot share one.
 */
#include "PaletteBook.h"

#include "PlatformErrors.h"

HPALETTE CPaletteBook::Create(const LOGPALETTE* pLogPalette, std::uint32_t* error)
{
    if (pLogPalette == nullptr) {
        *error = kErrorInvalidHandle;
        return nullptr;
    }
    auto copy = std::make_unique<LOGPALETTE>(*pLogPalette);
    const auto hPalette = reinterpret_cast<HPALETTE>(copy.get());
    palettes[hPalette] = std::move(copy);
    return hPalette;
}

HPALETTE CPaletteBook::Select(HPALETTE hPalette)
{
    const HPALETTE old = selected;
    selected = hPalette;
    return old;
}

bool CPaletteBook::Delete(HPALETTE hPalette, std::uint32_t* error)
{
    // Deleting the selected palette also drops the selection, so a later Select does not give back
    // its handle.
    if (selected == hPalette)
        selected = nullptr;
    if (palettes.erase(hPalette) == 0) {
        *error = kErrorInvalidHandle;
        return false;
    }
    return true;
}
