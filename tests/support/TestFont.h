#pragma once

#include "overlay/FontLibraries.h"
#include "overlay/MonospaceFont.h"
#include "overlay/TextRaster.h"

#include <memory>
#include <optional>
#include <string>

// The system's bold monospace font through FreeType at pixels, or null with
// the reason in *error.
inline std::unique_ptr<CTextRaster> OpenTestFont(int pixels, std::string* error)
{
    const FontLibraries* fonts = LoadFontLibraries(error);
    if (fonts == nullptr)
        return nullptr;
    const std::optional<FontFile> font = FindBoldMonospace(*fonts);
    if (!font) {
        *error = "no monospace font (install fonts-dejavu-core)";
        return nullptr;
    }
    return CTextRaster::Open(*fonts, font->path, font->index, pixels, error);
}
