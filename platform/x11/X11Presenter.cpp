/*
 * Copies parts of the back buffer to the window through one reusable strip image. Present makes or
 * keeps the image, then for each strip has Fill read the pixels into it and sends it. The image's
 * memory is either a segment shared with the server or plain heap memory; the shared flag records
 * which, and both sending and releasing depend on it. Once sharing has failed, for whatever cause,
 * the presenter stays with heap memory.
 */
#include "X11Presenter.h"

#include "Framebuffer.h"
#include "X11Errors.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>

namespace {

bool HostIsLsbFirst()
{
    const std::uint16_t probe = 1;
    return *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
}

} // namespace

CX11Presenter::CX11Presenter(Display* display, Window window, Visual* visual, int depth)
    : display(display), window(window), visual(visual), depth(depth)
{
    masks.red = visual->red_mask;
    masks.green = visual->green_mask;
    masks.blue = visual->blue_mask;
    shareRefused = XShmQueryExtension(display) == False;
}

CX11Presenter::~CX11Presenter()
{
    Release();
    if (gc != nullptr)
        XFreeGC(display, gc);
}

void CX11Presenter::Release()
{
    if (image == nullptr)
        return;
    // The two kinds are freed differently: XDestroyImage leaves a shared image's memory alone, so
    // shmdt has to follow, but frees a plain image's data itself.
    if (shared) {
        XShmDetach(display, &segment);
        XSync(display, False);
        XDestroyImage(image);
        shmdt(segment.shmaddr);
    } else {
        XDestroyImage(image);
    }
    image = nullptr;
    shared = false;
}

bool CX11Presenter::AllocateShared(int width, int height)
{
    image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                            &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (image == nullptr)
        return false;
    // The row length comes from Xlib, padding included: 1280 pixels of 32 bits make 5120 bytes,
    // times 64 rows 327680.
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : nullptr;
    // Null stands for a failed shmget, -1 is shmat's own failure.
    if (address == nullptr || address == reinterpret_cast<void*>(-1)) {
        if (segment.shmid >= 0)
            shmctl(segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        image = nullptr;
        return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(address);
    segment.readOnly = False;
    int error = 0;
    {
        // XShmAttach has no reply, so a server that cannot reach the segment shows it only as an
        // error later; the trap's Sync waits for that.
        CX11ErrorTrap trap(display);
        XShmAttach(display, &segment);
        error = trap.Sync();
    }
    // Marked for removal now: it goes when both sides have let go, also if
    // we are killed.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (error != 0) {
        XDestroyImage(image);
        shmdt(address);
        image = nullptr;
        return false;
    }
    shared = true;
    return true;
}

bool CX11Presenter::Allocate(int width, int height)
{
    Release();
    if (!shareRefused && AllocateShared(width, height))
        return true;
    // Reached when sharing was refused before or has just failed.
    shareRefused = true;
    image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image == nullptr)
        return false;
    // From malloc's family, because XDestroyImage releases it with free.
    image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line),
                                                 static_cast<std::size_t>(height)));
    if (image->data == nullptr) {
        XDestroyImage(image);
        image = nullptr;
        return false;
    }
    return true;
}

void CX11Presenter::Fill(const CFramebuffer& back, const ScreenBox& strip)
{
    const int width = strip.Width();
    const int rows = strip.Height();
    // The buffer's words can go in unchanged only if pixel size, channel places and byte order all
    // agree with the image's.
    const bool nativeWords = image->bits_per_pixel == 32 && IsPlainRgb(masks) &&
                             (image->byte_order == LSBFirst) == HostIsLsbFirst();
    if (nativeWords) {
        // The strip keeps its column but starts at the image's row 0, which is where Present sends
        // it from: a left edge of 10 begins at byte 40 of each row.
        back.Read(reinterpret_cast<unsigned char*>(image->data) + std::ptrdiff_t(strip.left) * 4,
                  image->bytes_per_line, strip);
        return;
    }
    staging.resize(static_cast<std::size_t>(width) * rows);
    back.Read(reinterpret_cast<unsigned char*>(staging.data()), std::ptrdiff_t(width) * 4, strip);
    for (int y = 0; y < rows; ++y) {
        const std::uint32_t* row = staging.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            XPutPixel(image, strip.left + x, y, ConvertPixel(row[x], masks));
    }
}

void CX11Presenter::Present(const CFramebuffer& back, const ScreenBox& shown, const ScreenBox& part)
{
    // A window or buffer of no size yet has nothing to show.
    if (part.Empty())
        return;
    const int width = shown.Width();
    // Sized by the window, not by the part: a frame sends parts of many
    // heights, and a new shared image each time costs round trips.
    const int stripRows = std::min(kStripRows, shown.Height());
    // Kept from frame to frame until the window's width or the strip height changes; a window 40
    // rows high gets a strip of 40.
    if (image == nullptr || image->width != width || image->height != stripRows) {
        // This part is not drawn, but image stays null, so the next call tries again.
        if (!Allocate(width, stripRows))
            return;
    }
    if (gc == nullptr)
        gc = XCreateGC(display, window, 0, nullptr);

    const auto w = static_cast<unsigned>(part.Width());
    // Rows 10 to 150 go as 10-74, 74-138 and 138-150. As shown holds the part, stripRows is at
    // least 1 here and the loop advances.
    for (int y = part.top; y < part.bottom; y += stripRows) {
        const int rows = std::min(stripRows, part.bottom - y);
        Fill(back, ScreenBox{part.left, y, part.right, y + rows});
        if (shared) {
            XShmPutImage(display, window, gc, image, part.left, 0, part.left, y, w,
                         static_cast<unsigned>(rows), False);
            // The server reads a shared image after the call returns: the
            // next strip must not be written into it before this one is
            // on screen.
            XSync(display, False);
        } else {
            // Xlib has copied the pixels when this returns, so the image can be refilled without
            // waiting.
            XPutImage(display, window, gc, image, part.left, 0, part.left, y, w,
                      static_cast<unsigned>(rows));
        }
    }
    // Plain puts may still sit in Xlib's output buffer.
    XFlush(display);
}
