#include "ratetext/TextRaster.h"

// A build without fontconfig and FreeType (Windows): no face can be opened,
// so no raster is ever made and the frame-rate text is refused up front.

namespace {

const char kUnavailable[] =
    "the frame-rate text (--fps) is not in this build: it has no fontconfig or FreeType";

} // namespace

std::unique_ptr<CTextRaster> CTextRaster::Open(const FontLibraries&, const std::string&, int, int,
                                               std::string* error)
{
    *error = kUnavailable;
    return nullptr;
}

std::unique_ptr<CTextRaster> CTextRaster::OpenMonospace(const std::string&, int, std::string* error)
{
    *error = kUnavailable;
    return nullptr;
}

CTextRaster::~CTextRaster() = default;

TextImage CTextRaster::Draw(const std::string&) const
{
    return TextImage();
}

bool CTextRaster::Resize(int)
{
    return false;
}

int CTextRaster::Outline() const
{
    return 0;
}
