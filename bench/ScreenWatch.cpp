// New windows and their first coloured pixel, found with Xlib and one shared
// memory picture as large as the screen.

#include "ScreenWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// The header holds the connection as void*, which spares its users the Xlib headers; this casts it
// back.
Display* D(void* display)
{
    return static_cast<Display*>(display);
}

// A starting program makes and drops windows of its own; asking about one
// that has just gone must not end the benchmark, as Xlib's handler would.
int IgnoreError(Display*, XErrorEvent*)
{
    // Xlib ignores the value returned here. The failed call itself still returns 0, and that is
    // what the callers test.
    return 0;
}

} // namespace

// The one picture that each grab reuses. XShmCreateImage keeps a pointer to the segment inside the
// image, so this struct must not change its address: it lives on the heap and only the unique_ptr
// to it is moved.
struct ScreenWatch::Shared {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
};

std::unique_ptr<ScreenWatch> ScreenWatch::Open(const std::string& name, std::string* error)
{
    Display* d = XOpenDisplay(name.c_str());
    if (d == nullptr) {
        *error = "cannot open " + name;
        return nullptr;
    }
    // From here the watch owns the connection, so each early return closes it through the
    // destructor, which skips the shared memory part while shared is still null.
    std::unique_ptr<ScreenWatch> watch(new ScreenWatch);
    watch->display = d;
    // The handler holds for the whole process, not just for this connection.
    XSetErrorHandler(&IgnoreError);
    if (!XShmQueryExtension(d)) {
        *error = name + " has no MIT-SHM";
        return nullptr;
    }
    auto shared = std::make_unique<Shared>();
    const int screen = DefaultScreen(d);
    shared->screenWidth = DisplayWidth(d, screen);
    shared->screenHeight = DisplayHeight(d, screen);
    shared->image = XShmCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, nullptr,
                                    &shared->segment, static_cast<unsigned>(shared->screenWidth),
                                    static_cast<unsigned>(shared->screenHeight));
    // ShowsColour reads the picture as 32-bit words, so a 24-bit depth stored in any other pixel
    // size is refused.
    if (shared->image == nullptr || shared->image->bits_per_pixel != 32) {
        if (shared->image != nullptr)
            XDestroyImage(shared->image);
        *error = name + " has no 32-bit shared images";
        return nullptr;
    }
    // Sized for the whole screen, the largest picture asked for later: with rows of 7680 bytes and
    // 1080 rows, 8294400 bytes.
    const std::size_t bytes = static_cast<std::size_t>(shared->image->bytes_per_line) *
                              static_cast<std::size_t>(shared->screenHeight);
    shared->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = shared->segment.shmid < 0 ? nullptr : shmat(shared->segment.shmid, nullptr, 0);
    // Null means that shmget failed; shmat reports its own failure as -1, not as null.
    if (address == nullptr || address == reinterpret_cast<void*>(-1)) {
        if (shared->segment.shmid >= 0)
            shmctl(shared->segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(shared->image);
        *error = std::string("shared memory: ") + std::strerror(errno);
        return nullptr;
    }
    shared->segment.shmaddr = shared->image->data = static_cast<char*>(address);
    // The server writes the pictures into the segment, so it must not attach it read-only.
    shared->segment.readOnly = False;
    XShmAttach(d, &shared->segment);
    // Waits until the server has handled the attach. The segment is marked for removal next, and
    // an attach arriving after that could fail.
    XSync(d, False);
    // Gone as soon as both sides let go of it, even if this process dies.
    shmctl(shared->segment.shmid, IPC_RMID, nullptr);
    watch->shared = std::move(shared);
    return watch;
}

// The server lets go of the segment first, then this process. XDestroyImage frees only the image
// structure of a shared memory image, so the pixels are unmapped separately, by shmdt. The
// connection closes last because the detach needs it.
ScreenWatch::~ScreenWatch()
{
    Display* d = D(display);
    if (shared) {
        XShmDetach(d, &shared->segment);
        XSync(d, False);
        XDestroyImage(shared->image);
        shmdt(shared->segment.shmaddr);
    }
    XCloseDisplay(d);
}

// If the query fails, the set stays empty and NewWindow takes any window for a new one.
void ScreenWatch::Forget()
{
    Display* d = D(display);
    known.clear();
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        known.insert(children, children + count);
        XFree(children);
    }
}

// Does not add what it finds to the known windows, so repeated polls can return the same window
// until Forget is called again.
unsigned long ScreenWatch::NewWindow()
{
    Display* d = D(display);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes;
            // The lookup comes first because it is local, while asking for the attributes costs a
            // round trip to the server. A window that has gone since the query fails that call and
            // is passed over.
            if (known.count(children[i]) == 0 &&
                XGetWindowAttributes(d, children[i], &attributes) &&
                attributes.map_state == IsViewable && !attributes.override_redirect)
                found = children[i];
        }
        XFree(children);
    }
    return found;
}

// False also covers a window that is gone, unmapped or off the screen, and a failed grab, so a
// caller can simply poll again.
bool ScreenWatch::ShowsColour(unsigned long window)
{
    Display* d = D(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    // The position is that of the border's outer corner, so the content starts one border width
    // further in. The grab fails if it reaches beyond the root window, hence the clipping: on a
    // screen 1280 wide, a window 640 wide at x 1000 is read 280 pixels wide.
    const int x = std::max(attributes.x + attributes.border_width, 0);
    const int y = std::max(attributes.y + attributes.border_width, 0);
    const int width = std::min(attributes.width, shared->screenWidth - x);
    const int height = std::min(attributes.height, shared->screenHeight - y);
    if (width <= 0 || height <= 0)
        return false;
    // The server fills the picture at the size asked for, rows packed. Grey
    // is grey in any channel order.
    XImage* image = shared->image;
    // These fields are set anew for each grab, while the buffer stays the same; it is large enough
    // because the clipped sides do not exceed the screen's.
    image->width = width;
    image->height = height;
    image->bytes_per_line = width * 4;
    if (!XShmGetImage(d, DefaultRootWindow(d), image, x, y, AllPlanes))
        return false;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(image->data);
    const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Stops at the first coloured pixel, so only an all-grey window costs a full scan. 0x808080
    // has three equal channels and is passed over; 0xff8000 gives 255, 128, 0 and counts. The top
    // byte is ignored.
    for (std::size_t i = 0; i < total; ++i) {
        const std::uint32_t p = pixels[i];
        const std::uint32_t red = (p >> 16) & 0xff;
        const std::uint32_t green = (p >> 8) & 0xff;
        const std::uint32_t blue = p & 0xff;
        if (red != green || green != blue)
            return true;
    }
    return false;
}
