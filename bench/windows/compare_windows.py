"""The Windows programs under Wine beside the Linux program, on the same
private Xvfb in one run, at each screen size asked for: first frame on the
screen, CPU per frame early in the cycle (the SECONDS after the first
frame) and late (from WARMUP on), and peak memory (VmHWM) of the program's
process. Every program shows the scene over the whole screen: the window
programs with --fullscreen, the screensavers with /s and --root, and for
the presentation, a top-level window drawn into with a plain SwapBuffers.
Frames are the view's traced paints (one trace line each)."""
import argparse
import os
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "windows"))
from wine_session import WineSession, wait_for  # noqa: E402

TRACE = "zenthar.view.debug=true"


def ticks():
    return os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / ticks()
    except OSError:
        return None


def peak_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def wine_pid(prefix, name):
    """The Wine process of that program in that prefix."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                cmdline = f.read()
            with open("/proc/%s/environ" % entry, "rb") as f:
                environ = f.read()
        except OSError:
            continue
        # The Windows process itself, not the launchers naming it.
        if cmdline.split(b"\0")[0].endswith(b"\\" + name.encode()) and \
                ("WINEPREFIX=" + prefix).encode() in environ:
            return int(entry)
    return None


class Paints:
    """Counts the trace's paint lines as they come."""

    def __init__(self, stream):
        self.times = []
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            if "OnPaint" in line:
                self.times.append(time.monotonic())

    def between(self, start, end):
        return sum(1 for t in self.times if start <= t < end)


def something_shown(wine):
    data = wine.pixels(0, 0, wine.xvfb.width, wine.xvfb.height)
    return any(max(p) > 40 for p in data[::53])


def measure(wine, name, launch, find_pid, end, seconds, warmup):
    # What the last program showed must be gone first.
    wait_for(lambda: not something_shown(wine), 30, 0.1)
    started = time.monotonic()
    process = launch()
    paints = Paints(process.stderr)
    shown = wait_for(lambda: something_shown(wine), 60, 0.01)
    first = time.monotonic() - started if shown else None
    pid = wait_for(find_pid, 20, 0.05)
    row = {"program": name, "first": first}
    if pid is None or first is None:
        end(process)
        return row
    t0, c0 = time.monotonic(), cpu_seconds(pid)
    time.sleep(seconds)
    t1, c1 = time.monotonic(), cpu_seconds(pid)
    row["early"] = (c1 - c0) / max(1, paints.between(t0, t1)) * 1000
    row["fps"] = paints.between(t0, t1) / (t1 - t0)
    time.sleep(max(0.0, started + first + warmup - time.monotonic()))
    t2, c2 = time.monotonic(), cpu_seconds(pid)
    time.sleep(seconds)
    t3, c3 = time.monotonic(), cpu_seconds(pid)
    row["late"] = (c3 - c2) / max(1, paints.between(t2, t3)) * 1000
    row["peak"] = peak_kib(pid)
    end(process)
    return row


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows-build", required=True)
    parser.add_argument("--linux-program", required=True)
    parser.add_argument("-s", "--seconds", type=float, default=4)
    parser.add_argument("-w", "--warmup", type=float, default=8)
    parser.add_argument("sizes", nargs="*", default=["640x480", "1920x1080"])
    args = parser.parse_args()

    for size in args.sizes:
        width, height = size.split("x")
        wine = WineSession(args.windows_build, size=size, xvfb_extra=("-br",))
        try:
            prefix = wine.env["WINEPREFIX"]
            # A wineserver that stays, and Wine's desktop process, which the
            # first window of a prefix starts: no program pays for either.
            # (The desktop process keeps the standard streams it inherits.)
            subprocess.run(["wineserver", "-p"], env=wine.env, timeout=60)
            subprocess.run(["wine", wine.path("tests", "zenthar-window-probe.exe"), "host", "8",
                            "8"], input="destroy\n", env=wine.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, text=True, timeout=120)
            linux_env = dict(wine.env, QT_LOGGING_RULES=TRACE, QT_QPA_PLATFORM="xcb")

            def linux(*extra):
                return lambda: subprocess.Popen([args.linux_program, *extra], env=linux_env,
                                                stdout=subprocess.DEVNULL,
                                                stderr=subprocess.PIPE, text=True)

            def windows(program, *extra):
                command = "set QT_LOGGING_RULES=%s&& %s %s" % (
                    TRACE, wine.windows_path(program), " ".join(extra))
                return lambda: subprocess.Popen(["wine", "cmd", "/c", command], env=wine.env,
                                                stdout=subprocess.DEVNULL,
                                                stderr=subprocess.PIPE, text=True)

            def stop_linux(process):
                process.terminate()
                process.wait(30)

            def stop_windows(keys):
                def stop(process):
                    window = wine.find_window("Zenthar", 5)
                    if window is not None:
                        wine.keys(window, *keys)
                    try:
                        process.wait(30)
                    except subprocess.TimeoutExpired:
                        subprocess.run(["wineserver", "-k"], env=wine.env, timeout=60)
                        process.wait(30)
                return stop

            exe = wine.path("zenthar.exe")
            scr = wine.path("zenthar.scr")
            swap = wine.path("bench", "zenthar-swap-bench.exe")
            runs = [
                ("Linux window, --fullscreen", linux("--fullscreen"),
                 None, stop_linux),
                ("zenthar.exe --fullscreen", windows(exe, "--fullscreen"),
                 lambda: wine_pid(prefix, "zenthar.exe"), stop_windows(["alt+F4"])),
                ("zenthar.scr /s", windows(scr, "/s"),
                 lambda: wine_pid(prefix, "zenthar.scr"), stop_windows(["a"])),
                ("plain SwapBuffers, top-level", windows(swap, width, height),
                 lambda: wine_pid(prefix, "zenthar-swap-bench.exe"), stop_windows(["alt+F4"])),
                # Last: what it draws on the root window stays there.
                ("Linux --root", linux("--root"), None, stop_linux),
            ]
            print("\n== %s (frames %s)" % (size, size))
            print("%-30s %9s %8s %11s %11s %10s" % ("program", "first s", "fps", "CPU ms/f early",
                                                   "CPU ms/f late", "peak MiB"))
            for name, launch, find, stop in runs:
                holder = {}

                def launched(launch=launch, holder=holder):
                    holder["p"] = launch()
                    return holder["p"]

                finder = find if find is not None else (lambda: holder["p"].pid)
                row = measure(wine, name, launched, finder, stop, args.seconds, args.warmup)
                fmt = lambda key, f: (f % row[key]) if row.get(key) is not None else "-"
                print("%-30s %9s %8s %14s %13s %10s" % (
                    name, fmt("first", "%.2f"), fmt("fps", "%.1f"), fmt("early", "%.2f"),
                    fmt("late", "%.2f"),
                    "%.1f" % (row["peak"] / 1024) if row.get("peak") else "-"), flush=True)
        finally:
            wine.close()


main()
