#include "ratetext/TextRaster.h"

// A build without fontconfig and FreeType (Windows): no face can be opened,
// so no raster is ever made and the frame-rate text is refused up front.

std::unique_ptr<CTextRaster> CTextRaster::Open(const FontLibraries&, const std::string&, int, int,
                                               std::string* error)
{
    *error = "the frame-rate text (--fps) is not in this build: it has no fontconfig or FreeType";
    return nullptr;
}

std::unique_ptr<CTextRaster> CTextRaster::OpenBoldMonospace(int, std::string* error)
{
    *error = "the frame-rate text (--fps) is not in this build: it has no fontconfig or FreeType";
    return nullptr;
}

CTextRaster::~CTextRaster() = default;

TextImage CTextRaster::Draw(const std::string&) const
{
    return TextImage();
}
