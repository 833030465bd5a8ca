#include "ratetext/FontLibraries.h"

#include <dlfcn.h>

namespace {

struct Loaded {
    FontLibraries functions{};
    std::string error;
};

// The sonames the development packages' headers belong to.
constexpr const char* kFontconfig = "libfontconfig.so.1";
constexpr const char* kFreeType = "libfreetype.so.6";

const std::string kNeeds = "--fps needs fontconfig and FreeType: ";

void* Open(const char* soname, std::string* error)
{
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr && error->empty())
        *error = kNeeds + dlerror();
    return library;
}

// Keeps the first fault only.
template <typename Function>
void Resolve(void* library, const char* name, Function* function, std::string* error)
{
    void* symbol = library != nullptr ? dlsym(library, name) : nullptr;
    if (symbol != nullptr)
        *function = reinterpret_cast<Function>(symbol);
    else if (error->empty())
        *error = kNeeds + name + " is missing";
}

Loaded Load()
{
    Loaded loaded;
    std::string& error = loaded.error;
    // Never closed: the functions serve the whole process.
    void* fontconfig = Open(kFontconfig, &error);
    void* freetype = Open(kFreeType, &error);
    FontLibraries& f = loaded.functions;
#define ZEN_RESOLVE(library, name) Resolve(library, #name, &f.name, &error)
    ZEN_RESOLVE(fontconfig, FcNameParse);
    ZEN_RESOLVE(fontconfig, FcConfigSubstitute);
    ZEN_RESOLVE(fontconfig, FcDefaultSubstitute);
    ZEN_RESOLVE(fontconfig, FcFontMatch);
    ZEN_RESOLVE(fontconfig, FcPatternGetInteger);
    ZEN_RESOLVE(fontconfig, FcPatternGetString);
    ZEN_RESOLVE(fontconfig, FcPatternDestroy);
    ZEN_RESOLVE(freetype, FT_Init_FreeType);
    ZEN_RESOLVE(freetype, FT_New_Face);
    ZEN_RESOLVE(freetype, FT_Set_Pixel_Sizes);
    ZEN_RESOLVE(freetype, FT_Load_Char);
    ZEN_RESOLVE(freetype, FT_Done_Face);
    ZEN_RESOLVE(freetype, FT_Done_FreeType);
#undef ZEN_RESOLVE
    return loaded;
}

} // namespace

const FontLibraries* LoadFontLibraries(std::string* error)
{
    static const Loaded loaded = Load();
    if (!loaded.error.empty()) {
        *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}
