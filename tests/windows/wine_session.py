"""A private Xvfb and a fresh Wine prefix for the Windows tests, and what
they do with them: run the programs, find their windows, look at the
screen, press keys. Every Wine process started in the prefix ends with it
(wineserver -k)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "bench", "lib"))
import screen_grab  # noqa: E402


def wait_for(condition, timeout, step=0.05):
    """condition()'s first true answer within timeout seconds, else None."""
    end = time.monotonic() + timeout
    while True:
        answer = condition()
        if answer:
            return answer
        if time.monotonic() > end:
            return None
        time.sleep(step)


class Xvfb:
    """An Xvfb of its own, on the display number it picks (-displayfd)."""

    def __init__(self, size="1280x1024", extra=()):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten", "tcp",
             *extra], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.width, self.height = (int(v) for v in size.split("x"))

    def close(self):
        self.process.terminate()
        self.process.wait()


class WineSession:
    def __init__(self, build, size="1280x1024", xvfb_extra=()):
        self.build = build
        self.dir = tempfile.mkdtemp(prefix="zenthar-wine-")
        self.xvfb = Xvfb(size, xvfb_extra)
        self.env = dict(os.environ)
        self.env.update({"WINEPREFIX": os.path.join(self.dir, "prefix"), "WINEDEBUG": "-all",
                         "DISPLAY": self.xvfb.display, "WINEDLLOVERRIDES": "mscoree,mshtml="})
        self.env.pop("WAYLAND_DISPLAY", None)
        subprocess.run(["wineboot", "-i"], env=self.env, check=True, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=300)
        self.grabber = None

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)
        self.xvfb.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.build, *parts)

    @staticmethod
    def windows_path(path):
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def run(self, program, *args, timeout=120):
        return subprocess.run(["wine", program, *args], env=self.env, timeout=timeout,
                              capture_output=True, text=True)

    def start(self, program, *args):
        return subprocess.Popen(["wine", program, *args], env=self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    def xdotool(self, *args):
        answer = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                timeout=30)
        return answer.stdout.strip() if answer.returncode == 0 else None

    def find_window(self, title, timeout=60):
        """The X window of that exact title, once it is mapped."""
        found = wait_for(lambda: self.xdotool("search", "--onlyvisible", "--name",
                                              "^" + title + "$"), timeout, 0.2)
        return int(found.split()[0]) if found else None

    def geometry(self, window):
        """(x, y, width, height) of the window on the screen."""
        out = self.xdotool("getwindowgeometry", "--shell", str(window))
        if out is None:
            return None
        values = dict(line.split("=") for line in out.splitlines())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def pixels(self, x, y, w, h):
        """RGB triples of a part of the screen, row by row."""
        if self.grabber is None:
            os.environ["DISPLAY"] = self.xvfb.display
            display = screen_grab.open_display()
            self.grabber = (display, screen_grab.ScreenGrab(display, self.xvfb.width,
                                                            self.xvfb.height))
        display, grab = self.grabber
        data = grab.pixels(screen_grab.X.XDefaultRootWindow(display), x, y, w, h)
        if data is None:
            return []
        return list(zip(data[2::4], data[1::4], data[0::4]))

    def save_png(self, path, x, y, w, h):
        self.pixels(0, 0, 1, 1)
        display, grab = self.grabber
        return grab.save_png(path, screen_grab.X.XDefaultRootWindow(display), x, y, w, h)

    def keys(self, window, *keys):
        self.xdotool("windowfocus", "--sync", str(window))
        for key in keys:
            self.xdotool("key", key)

    def type(self, window, text):
        self.xdotool("windowfocus", "--sync", str(window))
        self.xdotool("type", "--delay", "60", text)
