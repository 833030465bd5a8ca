#pragma once

#include <optional>

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// Reads the keyboard's lock indicators from the X server (XKB), through the
// X11 connection Qt already has. Qt itself has no way to ask. Elsewhere
// (another window system, or an X server without XKB) there is no answer.
class CLockKeyState {
public:
    CLockKeyState();

    // False where Read() can never answer, so there is nothing to watch.
    bool Available() const { return display != nullptr; }
    std::optional<LockKeys> Read() const;

private:
    void* display = nullptr;
    int capsIndex = -1;
    int numIndex = -1;
    int scrollIndex = -1;
};
