#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

// The functions of fontconfig and FreeType that the frame-rate text calls, loaded
// when it is first asked for rather than with the program: a run without
// --fps maps neither library, nor theirs.
struct FontLibraries {
    decltype(&::FcInit) FcInit;
    decltype(&::FcNameParse) FcNameParse;
    decltype(&::FcConfigSubstitute) FcConfigSubstitute;
    decltype(&::FcDefaultSubstitute) FcDefaultSubstitute;
    decltype(&::FcFontSort) FcFontSort;
    decltype(&::FcFontSetDestroy) FcFontSetDestroy;
    decltype(&::FcPatternGetInteger) FcPatternGetInteger;
    decltype(&::FcPatternGetString) FcPatternGetString;
    decltype(&::FcPatternGetBool) FcPatternGetBool;
    decltype(&::FcPatternDestroy) FcPatternDestroy;
    decltype(&::FT_Init_FreeType) FT_Init_FreeType;
    decltype(&::FT_New_Face) FT_New_Face;
    decltype(&::FT_Set_Pixel_Sizes) FT_Set_Pixel_Sizes;
    decltype(&::FT_Get_Char_Index) FT_Get_Char_Index;
    decltype(&::FT_Load_Char) FT_Load_Char;
    decltype(&::FT_Done_Face) FT_Done_Face;
    decltype(&::FT_Done_FreeType) FT_Done_FreeType;
};

// Loaded on the first call and kept for the process. Null, with the cause in
// *error, when either library or one of its functions cannot be loaded.
const FontLibraries* LoadFontLibraries(std::string* error);
