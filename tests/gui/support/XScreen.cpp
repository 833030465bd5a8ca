// The GUI tests' own X connection, talking to windows as a window manager
// would: finding them by title, grabbing what the screen shows, closing and
// focusing them and switching keyboard indicators. Pictures for polling go
// through one MIT-SHM segment as large as the screen.

#include "XScreen.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>

namespace {

// XScreen.h holds the connection as a plain void* and includes no Xlib header, so each method gets
// the typed pointer back here.
Display* D(void* display)
{
    return static_cast<Display*>(display);
}

// Windows come and go while the program starts (Qt makes and drops some of
// its own); asking about one that has just gone is no reason to end the test,
// which Xlib's own handler would do.
int IgnoreError(Display*, XErrorEvent*)
{
    // Xlib ignores this value. Callers learn of a failed request from its own result, as IsShown
    // does when XGetWindowAttributes gives 0.
    return 0;
}

// Counts the zero bits below a colour mask: 0xff0000 gives 16, 0xff gives 0. A zero mask also
// gives 0 instead of looping for ever.
int ShiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

// XShmCreateImage keeps the address of segment inside the image, so both live in one heap object
// that stays put when its unique_ptr is moved.
struct XScreen::Shared {
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
};

int ScreenImage::Count(const std::function<bool(int r, int g, int b)>& test) const
{
    int count = 0;
    // The bound i + 2 keeps an incomplete last triple from being read; an empty picture counts 0.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (test(rgb[i], rgb[i + 1], rgb[i + 2]))
            ++count;
    }
    return count;
}

// The spread between the strongest and weakest channel tells colour from grey: (200, 120, 100) has
// 100 and passes, (128, 128, 128) has 0 and does not.
bool IsSphereColour(int r, int g, int b)
{
    return std::max({r, g, b}) - std::min({r, g, b}) > 60;
}

// In whole numbers, blue must be over 3.5 times red and over 2.2 times green: (10, 20, 60) passes,
// (20, 20, 60) fails on red with 120 against 140. The floor of 40 keeps out near-black pixels such
// as (0, 0, 1), which would pass both ratios.
bool IsPanelBlue(int r, int g, int b)
{
    return b > 40 && b * 2 > 7 * r && b * 5 > 11 * g;
}

bool IsSceneBlack(int r, int g, int b)
{
    return r < 8 && g < 8 && b < 8;
}

int FrameRateTextHeight(const ScreenImage& image)
{
    int top = image.height;
    int bottom = -1;
    // Only the bottom quarter of the rows and the left quarter of the columns are looked at: in a
    // picture 1024 high the scan starts at row 768.
    for (int y = image.height * 3 / 4; y < image.height; ++y) {
        for (int x = 0; x < image.width / 4; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (p[0] >= 250 && p[1] >= 250 && p[2] >= 250) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Both ends count, so white from row 1000 to row 1011 gives 12. bottom is still -1 when no
    // white pixel was found.
    return bottom < 0 ? 0 : bottom - top + 1;
}

std::unique_ptr<XScreen> XScreen::Open(const std::string& display)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr)
        return nullptr;
    // Xlib has one error handler for the whole process, so this also covers any other connection
    // the test process opens.
    XSetErrorHandler(&IgnoreError);
    return std::unique_ptr<XScreen>(new XScreen(connection));
}

XScreen::XScreen(void* display) : display(display) {}

XScreen::~XScreen()
{
    // Must come before XCloseDisplay, because detaching the segment needs the connection.
    ReleaseSharedPicture();
    XCloseDisplay(D(display));
}

void XScreen::ReleaseSharedPicture()
{
    if (!shared)
        return;
    Display* d = D(display);
    XShmDetach(d, &shared->segment);
    // Waits until the server has handled the detach before the memory is taken down on this side.
    XSync(d, False);
    // For a shared picture this frees only the XImage itself; the pixels belong to the segment and
    // go with shmdt.
    XDestroyImage(shared->image);
    shmdt(shared->segment.shmaddr);
    // sharedTried stays true, which is what keeps SharedPicture from building another one.
    shared.reset();
}

std::string XScreen::Title(unsigned long window)
{
    Display* d = D(display);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length is in 32-bit units, so at most 4096 bytes of title are read. Without this
    // property data stays null and the older WM_NAME is tried below.
    if (XGetWindowProperty(d, window, netName, 0, 1024, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(d, window, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

bool XScreen::IsShown(unsigned long window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(D(display), window, &attributes))
        return false;
    // IsViewable needs the window and all its ancestors mapped; a window that is gone has already
    // given false.
    return attributes.map_state == IsViewable;
}

std::vector<unsigned long> XScreen::TopLevels()
{
    Display* d = D(display);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> windows;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
        XFree(children);
    }
    return windows;
}

std::optional<unsigned long> XScreen::FindWindow(const std::string& title,
                                                 std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The windows are looked through at least once, even with a zero timeout. The sleep comes
    // before the deadline check, so a failed search can run some 50 ms over. Of several windows
    // with the same title, the lowest in the stack wins.
    do {
        for (const unsigned long window : TopLevels()) {
            if (IsShown(window) && Title(window) == title)
                return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

WindowRect XScreen::Rect(unsigned long window)
{
    Display* d = D(display);
    XWindowAttributes attributes;
    WindowRect rect;
    // A window that is gone gives an empty rect, for which AnyPixel answers false.
    if (!XGetWindowAttributes(d, window, &attributes))
        return rect;
    Window child = 0;
    // The position in attributes is relative to the parent, so the window's own origin is
    // translated to root coordinates, which Grab and AnyPixel expect.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &rect.x, &rect.y, &child);
    rect.width = attributes.width;
    rect.height = attributes.height;
    return rect;
}

WindowRect XScreen::RootRect()
{
    return Rect(DefaultRootWindow(D(display)));
}

ScreenImage XScreen::Grab(const WindowRect& rect)
{
    // From the root window: it holds what is on the screen, embedded OpenGL
    // windows included, whatever their visual.
    Display* d = D(display);
    ScreenImage image;
    XImage* x =
        XGetImage(d, DefaultRootWindow(d), rect.x, rect.y, static_cast<unsigned>(rect.width),
                  static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    // The server refuses a rect that reaches past the screen; the caller then gets a 0 x 0
    // picture, not an error.
    if (x == nullptr)
        return image;
    image.width = rect.width;
    image.height = rect.height;
    image.rgb.reserve(static_cast<std::size_t>(rect.width) * rect.height * 3);
    const int redShift = ShiftOf(x->red_mask);
    const int greenShift = ShiftOf(x->green_mask);
    const int blueShift = ShiftOf(x->blue_mask);
    for (int y = 0; y < rect.height; ++y) {
        for (int column = 0; column < rect.width; ++column) {
            const unsigned long pixel = XGetPixel(x, column, y);
            // With a red mask of 0xff0000, pixel 0x336699 gives 0x33 here. The cast keeps eight
            // bits, so channels of up to eight bits come through whole.
            image.rgb.push_back(static_cast<std::uint8_t>((pixel & x->red_mask) >> redShift));
            image.rgb.push_back(static_cast<std::uint8_t>((pixel & x->green_mask) >> greenShift));
            image.rgb.push_back(static_cast<std::uint8_t>((pixel & x->blue_mask) >> blueShift));
        }
    }
    XDestroyImage(x);
    return image;
}

XScreen::Shared* XScreen::SharedPicture()
{
    if (sharedTried)
        return shared.get();
    // Set before the first attempt, so a failure at any step below is remembered and not tried
    // again on each poll.
    sharedTried = true;
    Display* d = D(display);
    if (!XShmQueryExtension(d))
        return nullptr;
    const int screen = DefaultScreen(d);
    const int width = DisplayWidth(d, screen);
    const int height = DisplayHeight(d, screen);
    auto picture = std::make_unique<Shared>();
    picture->image = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap,
                                     nullptr, &picture->segment, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height));
    if (picture->image == nullptr)
        return nullptr;
    // AnyPixel reads the data as 32-bit words and sets its rows to four bytes a pixel, so no other
    // layout will do.
    if (picture->image->bits_per_pixel != 32) {
        XDestroyImage(picture->image);
        return nullptr;
    }
    // Room for the whole screen, 1280 x 1024 x 4 = 5242880 bytes for instance, so any rect
    // AnyPixel has clipped to the screen fits.
    const std::size_t bytes =
        static_cast<std::size_t>(picture->image->bytes_per_line) * static_cast<std::size_t>(height);
    picture->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address =
        picture->segment.shmid < 0 ? nullptr : shmat(picture->segment.shmid, nullptr, 0);
    // shmat reports failure as -1, not null; null here means that shmget failed.
    if (address == nullptr || address == reinterpret_cast<void*>(-1)) {
        // Nothing is attached yet, and a segment that is not removed would outlive the process.
        if (picture->segment.shmid >= 0)
            shmctl(picture->segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(picture->image);
        return nullptr;
    }
    picture->segment.shmaddr = picture->image->data = static_cast<char*>(address);
    picture->segment.readOnly = False;
    const bool attached = XShmAttach(d, &picture->segment);
    // The server must have attached before the id is removed below, or it could no longer find the
    // segment.
    XSync(d, False);
    // Gone as soon as both sides let go of it, even if this process dies.
    shmctl(picture->segment.shmid, IPC_RMID, nullptr);
    // This only tells whether the request was sent. A refusal by the server arrives as an X error,
    // which IgnoreError drops, and shows later when XShmGetImage fails in AnyPixel.
    if (!attached) {
        XDestroyImage(picture->image);
        shmdt(address);
        return nullptr;
    }
    shared = std::move(picture);
    return shared.get();
}

bool XScreen::AnyPixel(const WindowRect& rect, const std::function<bool(int r, int g, int b)>& test)
{
    // Only what is on the screen: the server refuses a picture reaching
    // past its edge.
    Display* d = D(display);
    const int x = std::max(rect.x, 0);
    const int y = std::max(rect.y, 0);
    // The right edge comes from the unclipped rect: x = -10 with width 100 becomes x = 0 with
    // width 90.
    const int width = std::min(rect.x + rect.width, DisplayWidth(d, DefaultScreen(d))) - x;
    const int height = std::min(rect.y + rect.height, DisplayHeight(d, DefaultScreen(d))) - y;
    if (width <= 0 || height <= 0)
        return false;
    Shared* picture = SharedPicture();
    if (picture == nullptr)
        return Grab(WindowRect{x, y, width, height}).Count(test) > 0;
    // The server fills the picture at the size asked for, 32-bit rows
    // packed.
    XImage* image = picture->image;
    // Set anew on each call, since the image still has the size of the last rect asked for.
    image->width = width;
    image->height = height;
    image->bytes_per_line = width * 4;
    // A server that took the segment but cannot fill it: ask it the slow way
    // from now on.
    if (!XShmGetImage(d, DefaultRootWindow(d), image, x, y, AllPlanes)) {
        // This frees image and picture, so neither may be used after it.
        ReleaseSharedPicture();
        return Grab(WindowRect{x, y, width, height}).Count(test) > 0;
    }
    const int redShift = ShiftOf(image->red_mask);
    const int greenShift = ShiftOf(image->green_mask);
    const int blueShift = ShiftOf(image->blue_mask);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(image->data);
    const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Rows have no padding, so one index runs through them all, and the first pixel that passes
    // ends the search.
    for (std::size_t i = 0; i < total; ++i) {
        const std::uint32_t p = pixels[i];
        if (test(static_cast<int>((p & image->red_mask) >> redShift),
                 static_cast<int>((p & image->green_mask) >> greenShift),
                 static_cast<int>((p & image->blue_mask) >> blueShift)))
            return true;
    }
    return false;
}

void XScreen::Close(unsigned long window)
{
    Display* d = D(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    // Format 32 selects the l array, whose elements are longs even where a long has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. It is a
    // request: the window may still be there when Close returns.
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
}

void XScreen::Resize(unsigned long window, int width, int height)
{
    Display* d = D(display);
    XResizeWindow(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The server has handled the resize on return, but the program may not have redrawn yet.
    XSync(d, False);
}

void XScreen::Focus(unsigned long window)
{
    Display* d = D(display);
    // The server refuses focus to a window that is not viewable, and IgnoreError hides that, so
    // find the window with FindWindow first.
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XSync(d, False);
}

void XScreen::MovePointer(int x, int y)
{
    Display* d = D(display);
    // With no source window the move is unconditional, and x and y are root coordinates, not an
    // offset.
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
    XSync(d, False);
}

bool XScreen::PointerShows()
{
    Display* d = D(display);
    int event = 0;
    int error = 0;
    // Without XFixes the picture cannot be read, and the pointer is taken to show.
    if (!XFixesQueryExtension(d, &event, &error))
        return true;
    XFixesCursorImage* image = XFixesGetCursorImage(d);
    if (image == nullptr)
        return true;
    bool shows = false;
    // ARGB, one unsigned long a pixel whatever its size.
    const std::size_t pixels = std::size_t(image->width) * image->height;
    for (std::size_t i = 0; i < pixels && !shows; ++i)
        shows = (image->pixels[i] >> 24 & 0xff) != 0;
    XFree(image);
    return shows;
}

bool XScreen::SetIndicator(const std::string& name, bool on)
{
    Display* d = D(display);
    const Atom atom = XInternAtom(d, name.c_str(), False);
    // The first True asks for the state to change; the False after the state keeps a name the
    // keyboard lacks from being created as a new indicator.
    const bool done = XkbSetNamedIndicator(d, atom, True, on ? True : False, False, nullptr);
    XSync(d, False);
    return done;
}
