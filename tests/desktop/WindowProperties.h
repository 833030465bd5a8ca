#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a window manager reads from a client's top-level X window to decide
// its frame and buttons, read on the given X connection (a Display*).
struct WindowProperties {
    // _MOTIF_WM_HINTS: flags, functions, decorations; empty if not set.
    std::vector<unsigned long> motifHints;
    // _NET_WM_WINDOW_TYPE, by atom name.
    std::vector<std::string> windowTypes;
    // WM_PROTOCOLS, by atom name.
    std::vector<std::string> protocols;
    // WM_NORMAL_HINTS minimum and maximum size, where set.
    std::optional<std::pair<int, int>> minSize;
    std::optional<std::pair<int, int>> maxSize;
    // WM_TRANSIENT_FOR, 0 if not set.
    unsigned long transientFor = 0;

    static WindowProperties Read(void* display, unsigned long window);
};

// Bits of _MOTIF_WM_HINTS. An "all" bit would turn the other bits into the
// ones taken away.
namespace Mwm {
constexpr unsigned long kHintsFunctions = 1;
constexpr unsigned long kHintsDecorations = 2;
constexpr unsigned long kFuncAll = 1;
constexpr unsigned long kFuncMove = 4;
constexpr unsigned long kFuncMinimize = 8;
constexpr unsigned long kFuncMaximize = 16;
constexpr unsigned long kFuncClose = 32;
constexpr unsigned long kDecorAll = 1;
constexpr unsigned long kDecorTitle = 8;
constexpr unsigned long kDecorMinimize = 32;
constexpr unsigned long kDecorMaximize = 64;
} // namespace Mwm
