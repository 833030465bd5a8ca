#pragma once

#include <optional>
#include <string>

struct FontLibraries;

// A font face in a file, as fontconfig names it.
struct FontFile {
    std::string path;
    int index = 0;
};

// The face to draw characters in where their columns must line up: the first
// scalable monospaced face of fontconfig's sorted list for bold monospace
// that is bold, else its first scalable monospaced face of any weight. A
// face is monospaced by its spacing value where fontconfig has one (many
// faces carry none, Noto Sans Mono among them), else when the glyphs of
// characters all have the same advance; either way it must have a glyph for
// each of them. nullopt when no face installed is such a one.
std::optional<FontFile> FindMonospace(const FontLibraries& fonts, const std::string& characters);
