"""Pictures of an X screen for the bench scripts, through ctypes: Xlib and
MIT-SHM, only what the scripts use. Imported by the Python part of
compare-peers.sh and compare-screensaver.sh."""

import ctypes as C
import os
import struct
import zlib

X = C.CDLL("libX11.so.6")
XEXT = C.CDLL("libXext.so.6")
LIBC = C.CDLL(None)
vp, ul, i32 = C.c_void_p, C.c_ulong, C.c_int
P = C.POINTER


class Image(C.Structure):
    _fields_ = [("width", i32), ("height", i32), ("xoffset", i32), ("format", i32),
                ("data", vp), ("byte_order", i32), ("bitmap_unit", i32),
                ("bitmap_bit_order", i32), ("bitmap_pad", i32), ("depth", i32),
                ("bytes_per_line", i32), ("bits_per_pixel", i32)]


class ShmInfo(C.Structure):
    _fields_ = [("seg", ul), ("id", i32), ("addr", vp), ("read_only", i32)]


def declare(prototypes):
    """Sets the result and argument types of (function, result, arguments)."""
    for function, result, arguments in prototypes:
        function.restype, function.argtypes = result, arguments


declare([
    (X.XOpenDisplay, vp, [C.c_char_p]), (X.XDefaultRootWindow, ul, [vp]),
    (X.XDefaultScreen, i32, [vp]), (X.XDefaultVisual, vp, [vp, i32]),
    (X.XSync, i32, [vp, i32]), (X.XSetErrorHandler, vp, [vp]),
    (XEXT.XShmQueryExtension, i32, [vp]),
    (XEXT.XShmCreateImage, P(Image), [vp, vp, C.c_uint, i32, vp, P(ShmInfo), C.c_uint, C.c_uint]),
    (XEXT.XShmAttach, i32, [vp, P(ShmInfo)]),
    (XEXT.XShmGetImage, i32, [vp, ul, P(Image), i32, i32, ul]),
    (LIBC.shmget, i32, [i32, C.c_size_t, i32]), (LIBC.shmat, vp, [i32, vp, i32]),
    (LIBC.shmctl, i32, [i32, i32, vp])])

# Windows of a program that is starting or has just ended come and go: an
# error about one must not end the measurement, as Xlib's own handler would.
_IGNORE_ERRORS = C.CFUNCTYPE(i32, vp, vp)(lambda display, event: 0)
X.XSetErrorHandler(C.cast(_IGNORE_ERRORS, vp))


def open_display():
    """The display DISPLAY names; RuntimeError when it cannot be opened."""
    display = X.XOpenDisplay(os.environ["DISPLAY"].encode())
    if not display:
        raise RuntimeError("cannot open " + os.environ["DISPLAY"])
    return display


class ScreenGrab:
    """One shared image as large as the screen; each grab sets its own size."""

    def __init__(self, display, width, height):
        if not XEXT.XShmQueryExtension(display):
            raise RuntimeError("the X server has no MIT-SHM")
        self.display = display
        self.shm = ShmInfo()
        visual = X.XDefaultVisual(display, X.XDefaultScreen(display))
        self.image = XEXT.XShmCreateImage(display, visual, 24, 2, None, C.byref(self.shm),
                                          width, height)
        if not self.image or self.image.contents.bits_per_pixel != 32:
            raise RuntimeError("cannot make a 32-bit shared image")
        self.shm.id = LIBC.shmget(0, width * height * 4, 0o1600)
        self.shm.addr = LIBC.shmat(self.shm.id, None, 0) if self.shm.id >= 0 else None
        if self.shm.addr is None or self.shm.addr == C.c_void_p(-1).value:
            raise RuntimeError("cannot make a shared memory segment for the screen's pictures")
        self.image.contents.data = self.shm.addr
        attached = XEXT.XShmAttach(display, C.byref(self.shm))
        X.XSync(display, 0)
        LIBC.shmctl(self.shm.id, 0, None)  # IPC_RMID: gone once both sides detach
        if not attached:
            raise RuntimeError("the X server cannot attach the shared memory segment")

    def pixels(self, drawable, x, y, w, h):
        """The part's pixels, 4 bytes each (blue, green, red, unused), row by
        row; None when it cannot be grabbed."""
        if w <= 0 or h <= 0:
            return None
        image = self.image.contents
        image.width, image.height, image.bytes_per_line = w, h, w * 4
        if not XEXT.XShmGetImage(self.display, drawable, self.image, x, y, 0xFFFFFFFF):
            return None
        return C.string_at(self.shm.addr, w * h * 4)

    def coloured(self, drawable, x, y, w, h):
        """Whether the part shows a pixel that is not grey (R, G, B not all
        equal): grey menus and frames do not count."""
        pixels = self.pixels(drawable, x, y, w, h)
        if pixels is None:
            return False
        blue, green, red = pixels[0::4], pixels[1::4], pixels[2::4]
        return blue != green or green != red

    def save_png(self, path, drawable, x, y, w, h):
        """Writes the part to path as an 8-bit RGB PNG; False when it cannot
        be grabbed."""
        pixels = self.pixels(drawable, x, y, w, h)
        if pixels is None:
            return False
        rgb = bytearray(w * h * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        rows = b"".join(b"\0" + bytes(rgb[r * w * 3:(r + 1) * w * 3]) for r in range(h))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
        return True
