#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FontLibraries;

// Text as luminance and alpha, two bytes a pixel, rows top first, in a
// buffer whose sides are powers of two: white glyphs in a dark outline, so
// that they read over any colour. Blended with the source's alpha, a pixel
// shows the white glyph over the black outline over what was there.
struct TextImage {
    // The text's extent, outline included, from the buffer's top left.
    int width = 0;
    int height = 0;
    int bufferWidth = 0;
    int bufferHeight = 0;
    std::vector<std::uint8_t> pixels;
};

// One face of a font file through FreeType, at one size in pixels.
class CTextRaster {
public:
    // The outline reaches a pixel beyond the glyphs for each this many
    // pixels of size (rounded, at least one), so that it keeps its weight on
    // a screen of more pixels.
    static constexpr double kPixelsPerOutline = 14;

    // Null, with the cause in *error, when FreeType cannot open the face.
    static std::unique_ptr<CTextRaster> Open(const FontLibraries& fonts, const std::string& path,
                                             int index, int pixels, std::string* error);
    // The system's monospaced face for characters (FindMonospace), through
    // the font libraries loaded now; null with the cause in *error.
    static std::unique_ptr<CTextRaster> OpenMonospace(const std::string& characters, int pixels,
                                                      std::string* error);
    ~CTextRaster();
    CTextRaster(const CTextRaster&) = delete;
    CTextRaster& operator=(const CTextRaster&) = delete;

    // ASCII text, lines apart at '\n', each from the left edge; characters
    // the face lacks show as its missing glyph.
    TextImage Draw(const std::string& text) const;
    // The size of what Draw draws next; false, and the size unchanged, when
    // the face has no such size.
    bool Resize(int pixels);
    int Pixels() const { return pixels; }
    // Pixels the outline reaches beyond the glyphs.
    int Outline() const;
    const std::string& Path() const { return path; }

private:
    CTextRaster(const FontLibraries& fonts, std::string path) : fonts(fonts), path(std::move(path))
    {
    }

    const FontLibraries& fonts;
    const std::string path;
    int pixels = 0;
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
};
