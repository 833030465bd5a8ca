#include "ratetext/MonospaceFont.h"

#include "ratetext/FontLibraries.h"

#include <memory>

namespace {

struct PatternDeleter {
    const FontLibraries* fonts;
    void operator()(FcPattern* pattern) const { fonts->FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

std::optional<FontFile> FindBoldMonospace(const FontLibraries& fonts)
{
    const PatternDeleter deleter{&fonts};
    const Pattern asked(fonts.FcNameParse(reinterpret_cast<const FcChar8*>("monospace:bold")),
                        deleter);
    if (!asked || !fonts.FcConfigSubstitute(nullptr, asked.get(), FcMatchPattern))
        return std::nullopt;
    fonts.FcDefaultSubstitute(asked.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(fonts.FcFontMatch(nullptr, asked.get(), &result), deleter);
    if (!match)
        return std::nullopt;
    // With no monospace font installed the best match is any other font.
    int spacing = FC_PROPORTIONAL;
    if (fonts.FcPatternGetInteger(match.get(), FC_SPACING, 0, &spacing) != FcResultMatch ||
        spacing < FC_DUAL)
        return std::nullopt;
    FcChar8* path = nullptr;
    if (fonts.FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
        return std::nullopt;
    FontFile font{reinterpret_cast<const char*>(path), 0};
    fonts.FcPatternGetInteger(match.get(), FC_INDEX, 0, &font.index);
    return font;
}
