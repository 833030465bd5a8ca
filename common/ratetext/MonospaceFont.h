#pragma once

#include <optional>
#include <string>

struct FontLibraries;

// A font face in a file, as fontconfig names it.
struct FontFile {
    std::string path;
    int index = 0;
};

// The system's bold monospace font: fontconfig's best match for
// "monospace:bold". nullopt when that match is no monospace font, which is
// what fontconfig offers when none is installed.
std::optional<FontFile> FindBoldMonospace(const FontLibraries& fonts);
