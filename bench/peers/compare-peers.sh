#!/usr/bin/env bash
# Side by side, in one run on a private Xvfb (1280 x 1024 x 24, or larger
# with a margin where the window asks for more): the desktop
# program, any other builds of it, and two bare OpenGL programs it should
# keep up with, glxgears (mesa-utils) and the boing hack
# (xscreensaver-gl-extra), all on Mesa's software renderer. Not a test; run
# by hand:
#
#   bench/peers/compare-peers.sh [-r RUNS] [-t SECONDS] [-w WARMUP] [-s WxH]...
#                                [-b [LABEL=]BUILD]... [PROGRAM]
#   bench/peers/compare-peers.sh --hidden [-t SECONDS] [-w WARMUP] [-s WxH] [PROGRAM]
#
# PROGRAM defaults to build/shell/zenthar, RUNS to 5, SECONDS to 10, WARMUP
# to 2, the size to 640x480. Each -s adds a window size; the sizes are
# measured one after the other, each on a screen of its own, and the ratios
# between the sizes close the report. Each -b adds another build of the
# program, an older one say, measured in the same runs and the same way as
# PROGRAM and reported under LABEL (letters, digits, '.', '_' and '-'):
# "before" for the first -b without one, "before2" for the second such and
# so on. Runs are interleaved (ours, each -b build in order, glxgears, boing,
# ours, ...) so that noise on the machine falls on all of them alike. Each
# run, everything seen from outside the program:
#   window mapped  ms from launch until a new top-level window is viewable;
#   first frame    ms from launch until that window shows a coloured pixel
#                  (R, G, B not all equal: grey menus and frames do not count),
#                  polled every 10 ms with MIT-SHM grabs of the screen;
#   CPU per frame  after resizing the window to the size and WARMUP seconds,
#                  utime + stime of the process tree over SECONDS (/proc)
#                  divided by the frames shown: XDamage on the top-level
#                  window, one frame per picture put on it, whatever its
#                  area (a large picture sent in strips, each below the last
#                  with the same width, counts once, and so do the parts of
#                  one frame put within 2 ms of each other): ours puts only what
#                  changed, the peers the whole window;
#   Xvfb CPU       the display server's share of a core over the same time;
#   peak memory    VmHWM of the process tree at the end.
# Prints each run, the medians per program and, as a Markdown table, the
# ratios ours / each -b build and ours / each peer. The start-up figures are
# also what zenthar_startup_bench measures; this script keeps its own watcher
# so that start-up and steady-state figures come from the same launch.
#
# --hidden runs only PROGRAM, and takes no -b: after the warm-up it measures
# the share of a core used over SECONDS while shown, then unmaps the window
# and marks it iconic as a window manager does on minimising (there is none
# on Xvfb) and measures again. Exits 1 when the hidden figure is 0.5 % of a
# core or more.
#
# Needs Xvfb, python3 and libX11, libXext and libXdamage; the peers need
# mesa-utils and xscreensaver-gl-extra.
set -euo pipefail

usage() {
    echo "usage: compare-peers.sh [--hidden] [-r RUNS] [-t SECONDS] [-w WARMUP] [-s WxH]..." \
        "[-b [LABEL=]BUILD]... [PROGRAM]" >&2
    exit 2
}

runs=5
seconds=10
warmup=2
hidden=0
program=""
sizes=()
# The other builds, as LABEL and path one after the other.
. "$(dirname "$0")/../lib/builds.sh"
while [ $# -gt 0 ]; do
    case "$1" in
    -r) [ $# -ge 2 ] || usage; runs="$2"; shift 2 ;;
    -t) [ $# -ge 2 ] || usage; seconds="$2"; shift 2 ;;
    -w) [ $# -ge 2 ] || usage; warmup="$2"; shift 2 ;;
    -s) [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || usage; sizes+=("$2"); shift 2 ;;
    -b) [ $# -ge 2 ] && [ -n "$2" ] || usage; add_build "$2"; shift 2 ;;
    --hidden) hidden=1; shift ;;
    -h | --help) awk 'NR > 1 { if (!/^#/) exit; print }' "$0"; exit 0 ;;
    -*) usage ;;
    *) [ -z "$program" ] || usage; program="$1"; shift ;;
    esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
[[ "$seconds" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
[[ "$warmup" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
program="${program:-$(dirname "$0")/../../build/shell/zenthar}"
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480)
[ "$hidden" -eq 0 ] || { [ ${#sizes[@]} -eq 1 ] && [ ${#builds[@]} -eq 0 ]; } || usage

fail() {
    echo "compare-peers: $*" >&2
    exit 1
}
[ -x "$program" ] || fail "no program at $program (build it first)"
# Labels name the rows, the logs and the figures kept across sizes, so no two
# programs may share one.
names=("$(basename "$program")" glxgears boing)
for ((i = 0; i < ${#builds[@]}; i += 2)); do
    label="${builds[i]}" build="${builds[i + 1]}"
    [ -x "$build" ] || fail "no program at $build for $label (build it first)"
    for name in "${names[@]}"; do
        [ "$label" != "$name" ] || fail "$label names two programs; give the -b build another LABEL"
    done
    names+=("$label")
done
command -v Xvfb >/dev/null || fail "Xvfb is missing (Debian package xvfb)"
command -v python3 >/dev/null || fail "python3 is missing (Debian package python3)"
boing=/usr/libexec/xscreensaver/boing
if [ "$hidden" -eq 0 ]; then
    command -v glxgears >/dev/null || fail "glxgears is missing (Debian package mesa-utils)"
    [ -x "$boing" ] || fail "$boing is missing (Debian package xscreensaver-gl-extra)"
fi

work=$(mktemp -d)
bench_lib="$(cd "$(dirname "$0")/../lib" && pwd)"
. "$bench_lib/private-xvfb.sh"
cleanup() {
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_SESSION_TYPE=x11 LIBGL_ALWAYS_SOFTWARE=1
# Nothing to autolaunch a session bus for: Qt would start one per run.
export DBUS_SESSION_BUS_ADDRESS="disabled:"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
what="$runs runs"
[ "$hidden" -eq 0 ] || what="shown, then minimised"

for size in "${sizes[@]}"; do
    start_private_xvfb "$work" "$size" || fail "no X server for $size"
    export DISPLAY XDG_RUNTIME_DIR="$work/runtime"
    echo "# $size on display $DISPLAY, $what, ${seconds} s measured after ${warmup} s," \
        "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
    PYTHONPATH="$bench_lib" python3 - "$program" "$boing" "$runs" "$seconds" "$warmup" "$hidden" \
        "$work" "$size" "$xvfb_pid" "${builds[@]}" <<'PYTHON' || { status=$?; stop_private_xvfb; exit $status; }
import ctypes as C
import os
import signal
import statistics
import subprocess
import sys
import time

program, boing, runs, seconds, warmup, hidden, work, size, xvfb_pid = sys.argv[1:10]
runs, seconds, warmup, hidden = int(runs), float(seconds), float(warmup), hidden == "1"
xvfb_pid = int(xvfb_pid)
POLL = 0.010
TIMEOUT = 20.0
SIZE = tuple(int(n) for n in size.split("x"))

# Xlib through ctypes beyond the shared grabbing and frame counting: only
# what is used here.
from damage_frames import DamageWatch, pictures
from process_stats import cpu_seconds, peak_mib
from screen_grab import P, X, ScreenGrab, declare, i32, open_display, ul, vp


class Attributes(C.Structure):
    _fields_ = [("x", i32), ("y", i32), ("width", i32), ("height", i32), ("border", i32),
                ("depth", i32), ("visual", vp), ("root", ul), ("klass", i32), ("bit_gravity", i32),
                ("win_gravity", i32), ("backing_store", i32), ("backing_planes", ul),
                ("backing_pixel", ul), ("save_under", i32), ("colormap", ul),
                ("map_installed", i32), ("map_state", i32), ("all_masks", C.c_long),
                ("your_mask", C.c_long), ("no_propagate", C.c_long),
                ("override_redirect", i32), ("screen", vp)]


declare([
    (X.XFree, i32, [vp]),
    (X.XQueryTree, i32, [vp, ul, P(ul), P(ul), P(P(ul)), P(C.c_uint)]),
    (X.XGetWindowAttributes, i32, [vp, ul, P(Attributes)]),
    (X.XResizeWindow, i32, [vp, ul, C.c_uint, C.c_uint]), (X.XUnmapWindow, i32, [vp, ul]),
    (X.XInternAtom, ul, [vp, C.c_char_p, i32]),
    (X.XChangeProperty, i32, [vp, ul, ul, ul, i32, i32, P(C.c_long), i32])])


def die(message):
    print("compare-peers: " + message, file=sys.stderr)
    sys.exit(1)


try:
    display = open_display()
    root = X.XDefaultRootWindow(display)
    root_attributes = Attributes()
    X.XGetWindowAttributes(display, root, C.byref(root_attributes))
    SCREEN = (root_attributes.width, root_attributes.height)
    grab = ScreenGrab(display, SCREEN[0], SCREEN[1])
    damage_watch = DamageWatch(display)
except RuntimeError as error:
    die(str(error))


def top_levels():
    parent, root_out, children, count = ul(), ul(), P(ul)(), C.c_uint()
    if not X.XQueryTree(display, root, C.byref(root_out), C.byref(parent), C.byref(children),
                        C.byref(count)):
        return []
    found = [children[i] for i in range(count.value)]
    if children:
        X.XFree(children)
    return found


def attributes(window):
    a = Attributes()
    return a if X.XGetWindowAttributes(display, window, C.byref(a)) else None


def coloured(a):
    """Whether the window's part of the screen shows a pixel that is not grey."""
    x0, y0 = max(a.x + a.border, 0), max(a.y + a.border, 0)
    return grab.coloured(root, x0, y0, min(a.width, SCREEN[0] - x0), min(a.height, SCREEN[1] - y0))


def tree(pid):
    """The process and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def stop(process, log, window=None):
    """Ends the program and waits for its window to go: the next program may
    be given the same window ids."""
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        process.wait(3)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    log.close()
    deadline = time.monotonic() + TIMEOUT
    while window is not None and window in top_levels():
        if time.monotonic() > deadline:
            die("a window stayed %d s after its program ended" % TIMEOUT)
        time.sleep(POLL)


def launch(name, argv, log_name):
    """Starts argv; returns the process, its log, its window, ms to mapped and
    ms to the first coloured pixel."""
    before = set(top_levels())
    log = open(os.path.join(work, log_name), "w")
    start = time.monotonic()
    process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log,
                               stderr=subprocess.STDOUT, start_new_session=True)
    window, mapped = None, None
    while True:
        now = time.monotonic()
        if now - start > TIMEOUT or process.poll() is not None:
            stop(process, log)
            with open(log.name) as f:
                tail = f.read().strip().splitlines()[-3:]
            if now - start > TIMEOUT:
                what = "showed no %s within %d s" % (
                    "window" if window is None else "coloured pixel", TIMEOUT)
            else:
                what = "exited with status %d" % process.returncode
            die("%s %s: %s" % (name, what, " | ".join(tail)))
        if window is None:
            for w in top_levels():
                a = attributes(w) if w not in before else None
                if a and a.map_state == 2 and not a.override_redirect:
                    window, mapped = w, (time.monotonic() - start) * 1000
                    break
        if window is not None:
            a = attributes(window)
            if a and a.map_state == 2 and coloured(a):
                return process, log, window, mapped, (time.monotonic() - start) * 1000
        time.sleep(max(0.0, POLL - (time.monotonic() - now)))


def steady(process, window):
    """Resizes, warms up and measures: (CPU s, frames, seconds, Xvfb CPU s)."""
    a = attributes(window)
    if (a.width, a.height) != SIZE:
        X.XResizeWindow(display, window, SIZE[0], SIZE[1])
        X.XSync(display, 0)
    time.sleep(warmup)
    damage = damage_watch.watch(window)
    X.XSync(display, 0)
    damage_watch.drain([])
    rects = []
    cpu0, x0, t0 = cpu_seconds(tree(process.pid)), cpu_seconds(tree(xvfb_pid)), time.monotonic()
    while time.monotonic() - t0 < seconds:
        time.sleep(0.02)
        damage_watch.drain(rects)
    cpu1, x1, t1 = cpu_seconds(tree(process.pid)), cpu_seconds(tree(xvfb_pid)), time.monotonic()
    X.XSync(display, 0)
    damage_watch.drain(rects)
    damage_watch.unwatch(damage)
    X.XSync(display, 0)
    return cpu1 - cpu0, pictures(rects, SIZE[0]), t1 - t0, x1 - x0


ours = [os.path.basename(program), [program]]
builds = [[label, [path]] for label, path in zip(sys.argv[10::2], sys.argv[11::2])]
peers = [["glxgears", ["glxgears", "-geometry", size]],
         ["boing", [boing, "-lighting", "-delay", "43000", "-geometry", size]]]

if hidden:
    process, log, window, mapped, first = launch(ours[0], ours[1], "hidden.log")
    try:
        cpu, frames, span, _ = steady(process, window)
        shown = 100 * cpu / span
        X.XUnmapWindow(display, window)
        state = X.XInternAtom(display, b"WM_STATE", 0)
        iconic = (C.c_long * 2)(3, 0)
        X.XChangeProperty(display, window, state, state, 32, 0, iconic, 2)
        X.XSync(display, 0)
        time.sleep(1)
        cpu0, t0 = cpu_seconds(tree(process.pid)), time.monotonic()
        time.sleep(seconds)
        cpu1, t1 = cpu_seconds(tree(process.pid)), time.monotonic()
        still = process.poll() is None
    finally:
        stop(process, log, window)
    if not still:
        die(ours[0] + " ended while hidden")
    hidden_share = 100 * (cpu1 - cpu0) / (t1 - t0)
    print("| %s | share of a core |\n|---|---|" % ours[0])
    print("| shown, %.0f frames/s | %.2f %% |" % (frames / span, shown))
    print("| minimised | %.2f %% |" % hidden_share)
    verdict = "below" if hidden_share < 0.5 else "NOT below"
    print("\nhidden: %.2f %% of a core over %.0f s, %s the 0.5 %% limit"
          % (hidden_share, t1 - t0, verdict))
    sys.exit(0 if hidden_share < 0.5 else 1)

programs = [ours] + builds + peers
results = {name: [] for name, _ in programs}
print("%-9s %4s %10s %10s %9s %12s %7s %7s %9s" % (
    "program", "run", "mapped ms", "first ms", "frames/s", "CPU ms/frame", "CPU %", "Xvfb %",
    "peak MiB"))
for run in range(1, runs + 1):
    for name, argv in programs:
        process, log, window, mapped, first = launch(name, argv, "%s-%d.log" % (name, run))
        try:
            cpu, frames, span, xvfb = steady(process, window)
            peak = peak_mib(tree(process.pid))
        finally:
            stop(process, log, window)
        if frames < 1:
            die("%s showed no frames while measured" % name)
        row = {"mapped": mapped, "first": first, "fps": frames / span,
               "cpu_frame": 1000 * cpu / frames, "cpu": 100 * cpu / span,
               "xvfb": 100 * xvfb / span, "peak": peak}
        results[name].append(row)
        print("%-9s %4d %10.0f %10.0f %9.1f %12.2f %7.1f %7.1f %9.1f" % (
            name, run, mapped, first, row["fps"], row["cpu_frame"], row["cpu"], row["xvfb"],
            peak), flush=True)


def median(name, key):
    return statistics.median(r[key] for r in results[name])


print("\nMedians of %d runs, %.0f s measured in a %d x %d window:\n" % (runs, seconds, *SIZE))
print("| | window mapped | first frame | CPU per frame | frames/s | Xvfb CPU | peak resident memory |")
print("|---|---|---|---|---|---|---|")
for name, _ in programs:
    print("| %s | %.0f ms | %.0f ms | %.2f ms | %.1f | %.1f %% | %.0f MiB |" % (
        name, median(name, "mapped"), median(name, "first"), median(name, "cpu_frame"),
        median(name, "fps"), median(name, "xvfb"), median(name, "peak")))
for name, _ in builds + peers:
    mine = ours[0]
    print("| %s ÷ %s | %.2f | %.2f | %.2f | | | %.2f |" % (
        mine, name, median(mine, "mapped") / median(name, "mapped"),
        median(mine, "first") / median(name, "first"),
        median(mine, "cpu_frame") / median(name, "cpu_frame"),
        median(mine, "peak") / median(name, "peak")))
with open(os.path.join(work, "sizes"), "a") as f:
    f.write(" ".join([size] + ["%s=%.4f" % (name + ":" + key, median(name, key))
                               for name, _ in programs
                               for key in ("cpu_frame", "xvfb", "peak")]) + "\n")
PYTHON
    stop_private_xvfb
done

[ "$hidden" -eq 0 ] && [ ${#sizes[@]} -gt 1 ] || exit 0
# Across the sizes: our CPU per frame against our own at the first size and
# against each -b build and each peer at the same size, and the peak memory
# against glxgears'.
python3 - "$work/sizes" "$(basename "$program")" "${names[@]:3}" <<'PYTHON'
import sys

rows = []
for line in open(sys.argv[1]):
    size, *pairs = line.split()
    rows.append((size, {k: float(v) for k, v in (p.split("=") for p in pairs)}))
ours, builds = sys.argv[2], sys.argv[3:]
others = builds + ["glxgears", "boing"]
base = rows[0][1][ours + ":cpu_frame"]
print("\n| size | %s CPU/frame | ÷ own at %s | %s | Xvfb %% (%s) | peak ÷ glxgears |" % (
    ours, rows[0][0], " | ".join("÷ " + name for name in others), ", ".join([ours] + others)))
print("|---|---|---|" + "---|" * len(others) + "---|---|")
for size, m in rows:
    mine = m[ours + ":cpu_frame"]
    print("| %s | %.2f ms | %.2f | %s | %s | %.2f |" % (
        size, mine, mine / base,
        " | ".join("%.2f" % (mine / m[name + ":cpu_frame"]) for name in others),
        ", ".join("%.1f" % m[name + ":xvfb"] for name in [ours] + others),
        m[ours + ":peak"] / m["glxgears:peak"]))
PYTHON
