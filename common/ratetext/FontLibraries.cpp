#include "ratetext/FontLibraries.h"

#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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
    ZEN_RESOLVE(fontconfig, FcInit);
    ZEN_RESOLVE(fontconfig, FcNameParse);
    ZEN_RESOLVE(fontconfig, FcConfigSubstitute);
    ZEN_RESOLVE(fontconfig, FcDefaultSubstitute);
    ZEN_RESOLVE(fontconfig, FcFontSort);
    ZEN_RESOLVE(fontconfig, FcFontSetDestroy);
    ZEN_RESOLVE(fontconfig, FcPatternGetInteger);
    ZEN_RESOLVE(fontconfig, FcPatternGetString);
    ZEN_RESOLVE(fontconfig, FcPatternGetBool);
    ZEN_RESOLVE(fontconfig, FcPatternDestroy);
    ZEN_RESOLVE(freetype, FT_Init_FreeType);
    ZEN_RESOLVE(freetype, FT_New_Face);
    ZEN_RESOLVE(freetype, FT_Set_Pixel_Sizes);
    ZEN_RESOLVE(freetype, FT_Get_Char_Index);
    ZEN_RESOLVE(freetype, FT_Load_Char);
    ZEN_RESOLVE(freetype, FT_Done_Face);
    ZEN_RESOLVE(freetype, FT_Done_FreeType);
#undef ZEN_RESOLVE
    if (!error.empty())
        return loaded;
        // Its first call reads the system's configuration, and under Debian's
        // rules loses a pattern doing so (70-no-bitmaps.conf's <rejectfont>):
        // fontconfig's leak, and the leak checker's report would blame nothing
        // of ours, from a library too stripped to name.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    const bool configured = f.FcInit() != FcFalse;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    if (!configured)
        error = "--fps needs fontconfig, and it cannot load its configuration";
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
