#pragma once

#include "overlay/MonospaceFont.h"
#include "overlay/TextRaster.h"

#include <memory>
#include <optional>
#include <string>

// The system's bold monospace font through FreeType at pixels, or null with
// the reason in *error.
inline std::unique_ptr<CTextRaster> OpenTestFont(int pixels, std::string* error)
{
    const std::optional<FontFile> font = FindBoldMonospace();
    if (!font) {
        *error = "no monospace font (install fonts-dejavu-core)";
        return nullptr;
    }
    return CTextRaster::Open(font->path, font->index, pixels, error);
}
