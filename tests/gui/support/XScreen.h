#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A picture of part of the screen, 8-bit RGB, top row first.
struct ScreenImage {
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;

    // The pixel at column x, row y.
    const std::uint8_t* At(int x, int y) const
    {
        return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    }

    int Count(const std::function<bool(int r, int g, int b)>& test) const;
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// An X connection of the test's own: finds top-level windows by title, takes
// pictures of the screen and talks to windows the way a window manager would.
// There is no window manager on the test server.
class XScreen {
public:
    // Null when the display cannot be opened.
    static std::unique_ptr<XScreen> Open(const std::string& display);
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // The root window's children, bottom of the stack first.
    std::vector<unsigned long> TopLevels();
    // The viewable top-level window with this title, waiting up to timeout.
    std::optional<unsigned long> FindWindow(const std::string& title,
                                            std::chrono::milliseconds timeout);
    bool IsShown(unsigned long window);
    std::string Title(unsigned long window);
    WindowRect Rect(unsigned long window);
    // The whole screen.
    WindowRect RootRect();
    ScreenImage Grab(const WindowRect& rect);
    // Whether any pixel of the rect's part of the screen passes the test.
    // Cheap enough to ask every few milliseconds when the server has MIT-SHM:
    // one shared picture, no copy and no conversion of the whole rect.
    bool AnyPixel(const WindowRect& rect, const std::function<bool(int r, int g, int b)>& test);

    // What a close box does: asks the window to close (WM_DELETE_WINDOW).
    void Close(unsigned long window);
    // Resizes a top-level window, as a window manager would.
    void Resize(unsigned long window, int width, int height);
    // Gives the window the keyboard focus, as activating it would.
    void Focus(unsigned long window);
    // Moves the pointer to a point of the root window, as the user would.
    void MovePointer(int x, int y);
    // Whether the pointer's picture has a pixel that shows: not while a
    // window under it has a blank cursor.
    bool PointerShows();
    // Turns an indicator ("Caps Lock", "Num Lock", "Scroll Lock") on or off.
    bool SetIndicator(const std::string& name, bool on);

private:
    struct Shared;
    explicit XScreen(void* display);
    // The shared picture, made on first use; null without MIT-SHM or 32-bit
    // pixels.
    Shared* SharedPicture();
    // Detaches and frees it; SharedPicture gives null from then on.
    void ReleaseSharedPicture();

    void* display;
    std::unique_ptr<Shared> shared;
    bool sharedTried = false;
};

// Pixels of the lit sphere: strongly coloured, unlike the grey frame.
bool IsSphereColour(int r, int g, int b);
// Pixels of the message panel's dark blue ground, a hue the sphere never
// has (its blue is at most three times its red).
bool IsPanelBlue(int r, int g, int b);
// The scene's clear colour, which covers most of the view.
bool IsSceneBlack(int r, int g, int b);
// Rows from the highest white pixel to the lowest in the bottom left corner
// of a picture of the whole view, where the frame-rate text is and the
// sphere is not early in the cycle (its colours have no pure white); 0
// when there is none.
int FrameRateTextHeight(const ScreenImage& image);
