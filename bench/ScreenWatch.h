#pragma once

#include <memory>
#include <set>
#include <string>

// Watches a display for a program's start-up, cheaply enough to poll every
// few milliseconds: a top-level window that was not there before and is now
// viewable, and the first pixel in it that is not grey (R, G, B not all
// equal). Pictures come through MIT-SHM from the root window, which holds
// whatever the screen shows, embedded OpenGL windows included.
class ScreenWatch {
public:
    // Null, with the reason in *error, when the display cannot be opened or
    // has no 32-bit shared images.
    static std::unique_ptr<ScreenWatch> Open(const std::string& display, std::string* error);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // Remembers the top-level windows there are now: only others count later.
    void Forget();
    // A viewable top-level window (not override-redirect) that was not there
    // at Forget, or 0.
    unsigned long NewWindow();
    // Whether the window's part of the screen shows a coloured pixel.
    bool ShowsColour(unsigned long window);

private:
    struct Shared;
    ScreenWatch() = default;

    void* display = nullptr;
    std::unique_ptr<Shared> shared;
    std::set<unsigned long> known;
};
