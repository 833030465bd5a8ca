/*
 * Chooses a font file in two stages. SortedFaces turns fontconfig's sorted list into candidates,
 * dropping faces that are not scalable or are known to be proportional; Fits then opens a
 * candidate with FreeType and checks its glyphs. FindMonospace takes the first bold candidate that
 * fits, else the first of any weight, and returns nothing when none does.
 */
#include "ratetext/MonospaceFont.h"

#include "ratetext/FontLibraries.h"

#include <memory>
#include <vector>

namespace {

// Carries the function table because the library is reached only through its pointers; the table
// must outlive the pattern.
struct PatternDeleter {
    const FontLibraries* fonts;
    void operator()(FcPattern* pattern) const { fonts->FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
    const FontLibraries* fonts;
    void operator()(FcFontSet* set) const { fonts->FcFontSetDestroy(set); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

struct Candidate {
    FontFile file;
    bool bold = false;
    // Nothing where the face has no spacing value.
    std::optional<bool> monospaced;
};

// The faces in fontconfig's order of preference for bold monospace.
std::vector<Candidate> SortedFaces(const FontLibraries& fonts)
{
    std::vector<Candidate> faces;
    const Pattern asked(fonts.FcNameParse(reinterpret_cast<const FcChar8*>("monospace:bold")),
                        PatternDeleter{&fonts});
    if (!asked || !fonts.FcConfigSubstitute(nullptr, asked.get(), FcMatchPattern))
        return faces;
    fonts.FcDefaultSubstitute(asked.get());
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off: fontconfig would otherwise leave out faces that add no
    // characters to those sorted before them, and with them possible candidates.
    const FontSet sorted(fonts.FcFontSort(nullptr, asked.get(), FcFalse, nullptr, &result),
                         FontSetDeleter{&fonts});
    if (!sorted)
        return faces;
    for (int i = 0; i < sorted->nfont; ++i) {
        // Owned by the set, so it is not destroyed here.
        FcPattern* face = sorted->fonts[i];
        FcChar8* path = nullptr;
        FcBool scalable = FcFalse;
        if (fonts.FcPatternGetString(face, FC_FILE, 0, &path) != FcResultMatch ||
            fonts.FcPatternGetBool(face, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
            continue;
        Candidate candidate{{reinterpret_cast<const char*>(path), 0}, false, std::nullopt};
        fonts.FcPatternGetInteger(face, FC_INDEX, 0, &candidate.file.index);
        int weight = FC_WEIGHT_REGULAR;
        // A face that states no weight counts as not bold.
        candidate.bold = fonts.FcPatternGetInteger(face, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                         weight >= FC_WEIGHT_BOLD;
        int spacing = FC_PROPORTIONAL;
        if (fonts.FcPatternGetInteger(face, FC_SPACING, 0, &spacing) == FcResultMatch)
            candidate.monospaced = spacing >= FC_DUAL;
        // A face without a spacing value stays in, for Fits to measure.
        if (candidate.monospaced.value_or(true))
            faces.push_back(std::move(candidate));
    }
    return faces;
}

// Whether the face has a glyph for each of characters, and, where its
// spacing is not known, all of the same advance.
bool Fits(const FontLibraries& fonts, FT_Library library, const Candidate& candidate,
          const std::string& characters)
{
    FT_Face face = nullptr;
    if (fonts.FT_New_Face(library, candidate.file.path.c_str(), candidate.file.index, &face) != 0)
        return false;
    bool fits = true;
    // Negative until a first glyph has been measured.
    FT_Pos advance = -1;
    for (const char c : characters) {
        const auto code = static_cast<unsigned char>(c);
        // Glyph index 0 means the face lacks the character. FT_LOAD_NO_SCALE loads in font units,
        // so no pixel size has to be set first.
        if (fonts.FT_Get_Char_Index(face, code) == 0 ||
            fonts.FT_Load_Char(face, code, FT_LOAD_NO_SCALE) != 0) {
            fits = false;
            break;
        }
        if (candidate.monospaced)
            continue;
        // Advances of 600, 600 and 550 fail at the third character.
        if (advance >= 0 && face->glyph->advance.x != advance) {
            fits = false;
            break;
        }
        advance = face->glyph->advance.x;
    }
    fonts.FT_Done_Face(face);
    return fits;
}

} // namespace

std::optional<FontFile> FindMonospace(const FontLibraries& fonts, const std::string& characters)
{
    const std::vector<Candidate> faces = SortedFaces(fonts);
    FT_Library library = nullptr;
    if (faces.empty() || fonts.FT_Init_FreeType(&library) != 0)
        return std::nullopt;
    std::optional<FontFile> found;
    // The second pass also retries the bold faces, which have already failed, so what it finds is
    // the first fitting face that is not bold.
    for (const bool bold : {true, false}) {
        for (const Candidate& candidate : faces) {
            if ((!bold || candidate.bold) && Fits(fonts, library, candidate, characters)) {
                found = candidate.file;
                break;
            }
        }
        if (found)
            break;
    }
    fonts.FT_Done_FreeType(library);
    return found;
}
