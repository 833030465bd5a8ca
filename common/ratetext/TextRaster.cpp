/*
 * Turns text into a luminance and alpha image, with FreeType rendering the glyphs. Both factories
 * end in Open, which opens the face and sets its first size through Resize, so a raster that is
 * handed out has both. Draw first renders and places the glyphs while measuring their extent, then
 * merges them into one coverage plane, grows that into the outline and blends the two. A raster
 * keeps a reference to the FontLibraries it was opened with, which must outlive it.
 */
#include "ratetext/TextRaster.h"

#include "cgl/GLTexImage.h"
#include "ratetext/FontLibraries.h"
#include "ratetext/MonospaceFont.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace {

// Far beyond any text the frame-rate text shows; PowerOfTwo needs a bound.
constexpr int kLargestSide = 1 << 14;

// A rendered glyph's coverage, one byte a pixel, placed in the text.
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// Copies a bitmap into rows of one byte a pixel without padding, since the face's glyph slot it
// comes from is overwritten by the next FT_Load_Char. In a one-bit bitmap the leftmost pixel is
// the highest bit: pixel 10 is bit 5 of byte 1, and a set bit becomes 255.
std::vector<std::uint8_t> Coverage(const FT_Bitmap& bitmap)
{
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * rows);
    // A negative pitch is a bitmap stored bottom row first.
    const unsigned char* top =
        bitmap.pitch < 0 ? bitmap.buffer + static_cast<std::ptrdiff_t>(rows - 1) * -bitmap.pitch
                         : bitmap.buffer;
    for (int y = 0; y < rows; ++y) {
        const unsigned char* row = top + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < width; ++x) {
            coverage[static_cast<std::size_t>(y) * width + x] =
                bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255
                                                        : row[x];
        }
    }
    return coverage;
}

} // namespace

std::unique_ptr<CTextRaster> CTextRaster::Open(const FontLibraries& fonts, const std::string& path,
                                               int index, int pixels, std::string* error)
{
    // Owned from the start, so each early return below runs the destructor on whatever was opened
    // so far; a handle whose call failed is nulled to keep it from being released.
    std::unique_ptr<CTextRaster> raster(new CTextRaster(fonts, path));
    if (fonts.FT_Init_FreeType(&raster->library) != 0) {
        raster->library = nullptr;
        *error = "FreeType cannot start";
        return nullptr;
    }
    if (fonts.FT_New_Face(raster->library, path.c_str(), index, &raster->face) != 0) {
        raster->face = nullptr;
        *error = "FreeType cannot read the font " + path;
        return nullptr;
    }
    if (!raster->Resize(pixels)) {
        *error = "the font " + path + " has no size of " + std::to_string(pixels) + " pixels";
        return nullptr;
    }
    return raster;
}

bool CTextRaster::Resize(int newPixels)
{
    // Refused before the cast, which would turn -1 into a huge size. The width of 0 tells FreeType
    // to take the height for both. pixels changes only on success, which keeps Outline in step
    // with the face.
    if (newPixels <= 0 || fonts.FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(newPixels)) != 0)
        return false;
    pixels = newPixels;
    return true;
}

int CTextRaster::Outline() const
{
    // Size 20 gives 1.43 and so 1 pixel, size 21 gives 1.5 and so 2; below 7 the rounding alone
    // would give 0.
    return std::max(1, static_cast<int>(std::lround(pixels / kPixelsPerOutline)));
}

CTextRaster::~CTextRaster()
{
    // The face goes first: it belongs to the library, and FT_Done_FreeType would take it along.
    if (face != nullptr)
        fonts.FT_Done_Face(face);
    if (library != nullptr)
        fonts.FT_Done_FreeType(library);
}

TextImage CTextRaster::Draw(const std::string& text) const
{
    const FT_Size_Metrics& metrics = face->size->metrics;
    // FreeType's metrics are in 64ths of a pixel; adding 63 before the shift rounds up, so 700
    // (10.94 pixels) becomes 11.
    const int ascender = static_cast<int>((metrics.ascender + 63) >> 6);
    const int lineHeight = static_cast<int>((metrics.height + 63) >> 6);

    // The lines' cells, from the first line's top left, widened by any ink
    // outside them.
    std::vector<Glyph> glyphs;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = lineHeight;
    int pen = 0;
    int baseline = ascender;
    for (const char c : text) {
        if (c == '\n') {
            pen = 0;
            baseline += lineHeight;
            bottom += lineHeight;
            continue;
        }
        // A character that fails to load is left out and takes no room, while a space, whose
        // bitmap is empty, still moves the pen. The cast keeps a char above 127 from becoming a
        // negative code.
        if (fonts.FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph{pen + slot->bitmap_left, baseline - slot->bitmap_top,
                    static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows),
                    Coverage(slot->bitmap)};
        // Rounded to the nearest whole pixel, so that glyphs start on pixel columns: 530 (8.28
        // pixels) becomes 8.
        pen += static_cast<int>((slot->advance.x + 32) >> 6);
        right = std::max(right, pen);
        if (glyph.width > 0 && glyph.height > 0) {
            left = std::min(left, glyph.left);
            top = std::min(top, glyph.top);
            right = std::max(right, glyph.left + glyph.width);
            bottom = std::max(bottom, glyph.top + glyph.height);
            glyphs.push_back(std::move(glyph));
        }
    }

    const int outline = Outline();
    TextImage image;
    image.width = right - left + 2 * outline;
    image.height = bottom - top + 2 * outline;
    image.bufferWidth = PowerOfTwo(image.width, kLargestSide);
    image.bufferHeight = PowerOfTwo(image.height, kLargestSide);
    const int width = image.width;
    const int height = image.height;

    std::vector<std::uint8_t> glyphCover(static_cast<std::size_t>(width) * height);
    for (const Glyph& glyph : glyphs) {
        // left is 0 or negative, so subtracting it moves ink that starts at -1 to column 0; adding
        // outline leaves the border that the growing below fills.
        const int x0 = glyph.left - left + outline;
        const int y0 = glyph.top - top + outline;
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                // Glyph boxes may overlap; keeping the larger coverage stops the empty part of one
                // box from erasing another's ink.
                std::uint8_t& cover = glyphCover[static_cast<std::size_t>(y0 + y) * width + x0 + x];
                cover =
                    std::max(cover, glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x]);
            }
        }
    }
    // The outline: the glyphs grown by outline pixels every way.
    std::vector<std::uint8_t> outlineCover(glyphCover.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t cover = 0;
            // Takes the strongest coverage in a square of 2 * outline + 1 pixels a side, cut at
            // the image's edges. The result goes to a second plane, or the outline would keep
            // growing from its own pixels.
            for (int dy = std::max(y - outline, 0); dy <= std::min(y + outline, height - 1); ++dy)
                for (int dx = std::max(x - outline, 0); dx <= std::min(x + outline, width - 1);
                     ++dx)
                    cover = std::max(cover, glyphCover[static_cast<std::size_t>(dy) * width + dx]);
            outlineCover[static_cast<std::size_t>(y) * width + x] = cover;
        }
    }

    // White glyph over black outline, as one colour and alpha: alpha is what
    // either covers, and the colour the glyph's share of it.
    image.pixels.assign(static_cast<std::size_t>(image.bufferWidth) * image.bufferHeight * 2, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            const double glyph = glyphCover[at] / 255.0;
            const double outline = outlineCover[at] / 255.0;
            // Coverages of 51 and 102 are 0.2 and 0.4: alpha is 0.6 - 0.08 = 0.52, stored as 133,
            // and the colour 0.2 / 0.52, stored as 98. Blending multiplies by alpha again, hence
            // the division.
            const double alpha = glyph + outline - glyph * outline;
            // Rows are bufferWidth apart here, not width: in a buffer 64 wide, column 3 of row 2
            // starts at byte 262.
            const std::size_t to = (static_cast<std::size_t>(y) * image.bufferWidth + x) * 2;
            image.pixels[to] =
                static_cast<std::uint8_t>(alpha > 0 ? std::lround(glyph / alpha * 255) : 0);
            image.pixels[to + 1] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        }
    }
    return image;
}

std::unique_ptr<CTextRaster> CTextRaster::OpenMonospace(const std::string& characters, int pixels,
                                                        std::string* error)
{
    const FontLibraries* fonts = LoadFontLibraries(error);
    if (fonts == nullptr)
        return nullptr;
    // characters only chooses the face; Draw does not hold its text to them.
    const std::optional<FontFile> font = FindMonospace(*fonts, characters);
    if (!font) {
        *error = "--fps needs a monospaced font, and none is installed";
        return nullptr;
    }
    return Open(*fonts, font->path, font->index, pixels, error);
}
