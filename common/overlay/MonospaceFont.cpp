/*
 * Asks fontconfig for its single best match to bold monospace and returns that font's file and
 * face index, or nothing when there is no match, no file or no fixed spacing.
 */
#include "overlay/MonospaceFont.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

std::optional<FontFile> FindBoldMonospace()
{
    const Pattern asked(FcNameParse(reinterpret_cast<const FcChar8*>("monospace:bold")));
    if (!asked || !FcConfigSubstitute(nullptr, asked.get(), FcMatchPattern))
        return std::nullopt;
    FcDefaultSubstitute(asked.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, asked.get(), &result));
    if (!match)
        return std::nullopt;
    // With no monospace font installed the best match is any other font.
    int spacing = FC_PROPORTIONAL;
    // Spacing values rise from proportional through dual to mono, so this also turns away a face
    // that states none.
    if (FcPatternGetInteger(match.get(), FC_SPACING, 0, &spacing) != FcResultMatch ||
        spacing < FC_DUAL)
        return std::nullopt;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
        return std::nullopt;
    FontFile font{reinterpret_cast<const char*>(path), 0};
    // A pattern without an index leaves the 0 set above.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &font.index);
    return font;
}
