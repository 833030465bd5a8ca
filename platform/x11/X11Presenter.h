#pragma once

#include "PixelConversion.h"
#include "ScreenBox.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

class CFramebuffer;

// Puts the back buffer's picture on an X window of any TrueColor visual:
// read into an image of the window's visual and depth, then sent with
// MIT-SHM (no copy through the socket) or, where the server cannot share
// memory with us (a remote display), with a plain PutImage. The image is a
// strip of the window's width and at most kStripRows rows, sent strip by
// strip: a whole-window image would hold a third copy of every frame (after
// the back buffer and the server's own), 5 MiB on a 1280 x 1024 screen.
class CX11Presenter {
public:
    CX11Presenter(Display* display, Window window, Visual* visual, int depth);
    ~CX11Presenter();
    CX11Presenter(const CX11Presenter&) = delete;
    CX11Presenter& operator=(const CX11Presenter&) = delete;

    // Puts part of the back buffer (current context's) at the same place of
    // the window; shown is what of the window the buffer has pixels for,
    // from its top left corner, and holds part.
    void Present(const CFramebuffer& back, const ScreenBox& shown, const ScreenBox& part);
    static constexpr int kStripRows = 64;

private:
    bool Allocate(int width, int height);
    bool AllocateShared(int width, int height);
    void Release();
    void Fill(const CFramebuffer& back, const ScreenBox& strip);

    Display* display;
    Window window;
    Visual* visual;
    int depth;
    ChannelMasks masks;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool shared = false;
    // Refused once, never asked again.
    bool shareRefused = false;
    // For visuals whose pixels are not 0x00RRGGBB words: read here, then
    // converted into the image.
    std::vector<std::uint32_t> staging;
};
