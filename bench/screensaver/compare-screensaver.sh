#!/usr/bin/env bash
# Screensaver mode side by side with the boing hack (xscreensaver-gl-extra),
# in one interleaved run on a private Xvfb (1280 x 1024 x 24), both on Mesa's
# software renderer. Not a test; run by hand:
#
#   bench/screensaver/compare-screensaver.sh [-r RUNS] [-s SECONDS] [PROGRAM]
#   bench/screensaver/compare-screensaver.sh --fps -o DIR [-r RUNS] [-s SECONDS]
#                                            [-w WARMUP] [PROGRAM]
#
# PROGRAM defaults to build/shell/zenthar, RUNS to 5, SECONDS to 3. Two ways
# of starting, each run of each program measured from outside:
#   window-id  the script makes a 640 x 480 window and starts
#              PROGRAM --window-id ID (boing --window-id ID) into it, as the
#              settings dialog's preview does;
#   root       the real xscreensaver daemon, run as the unprivileged user
#              nobody with a home of its own, lists both programs with --root;
#              `xscreensaver-command -select N` starts one on the daemon's
#              window that covers the screen.
# first frame  ms from the launch until the window shows a coloured pixel
#              (R, G, B not all equal), polled every 5 ms with MIT-SHM grabs.
#              Under the daemon the launch is the program's start as the
#              kernel records it (10 ms steps); the time from the -select
#              command, which adds the daemon's own work (seconds, the same
#              for both), is shown beside it;
# peak memory  VmHWM of the program SECONDS after its first frame.
# Prints each run, the medians per program and mode, and the ratios
# ours / boing against the goals (first frame <= 1.0 x, peak memory <= 1.1 x).
# Exits 1 when a goal is missed.
#
# --fps measures both programs with their frame rate overlays, PROGRAM --root
# --fps and boing --root --fps, under the daemon at two monitor setups kept
# up side by side: one monitor (Xvfb, 1920 x 1080 x 24), and two (Xephyr
# +xinerama with two 1920 x 1080 screens, nested in a 3840 x 1080 Xvfb).
# Runs are interleaved (ours and boing at one monitor, then at two, ...).
# Each run selects the program, waits until it shows and WARMUP seconds
# (default 3) more, then over SECONDS:
#   frames/s       frames put on each of the daemon's windows, counted from
#                  outside with XDamage as compare-peers.sh counts them
#                  (bench/lib/damage_frames.py), per monitor;
#   CPU per frame  utime + stime (/proc) of the program's processes, one per
#                  monitor, divided by the frames on all monitors;
#   CPU %          the same CPU time as a share of one core;
#   Load           what our overlay showed, from the "frame rate:" lines the
#                  view traces (zenthar.view) whenever its text changes: the
#                  mean of those traced during SECONDS. boing's overlay can
#                  only be seen, so at the end of SECONDS the bottom left
#                  400 x 120 pixels of each monitor are saved as a PNG into
#                  DIR, for either program, and their paths printed.
# Prints each run, the medians per setup and program, and the ratios ours /
# boing; sets no goal.
#
# Needs Xvfb, python3, libX11 and libXext, xscreensaver and
# xscreensaver-gl-extra, and root or a user who can run programs as nobody
# (setpriv) for the daemon, which refuses to run as root.
set -euo pipefail

usage() {
    echo "usage: compare-screensaver.sh [-r RUNS] [-s SECONDS] [PROGRAM]" >&2
    echo "       compare-screensaver.sh --fps -o DIR [-r RUNS] [-s SECONDS] [-w WARMUP] [PROGRAM]" >&2
    exit 2
}

runs=5
seconds=3
program=""
fps=0
out=""
warmup=""
while [ $# -gt 0 ]; do
    case "$1" in
    -r) [ $# -ge 2 ] || usage; runs="$2"; shift 2 ;;
    -s) [ $# -ge 2 ] || usage; seconds="$2"; shift 2 ;;
    -w) [ $# -ge 2 ] || usage; warmup="$2"; shift 2 ;;
    -o) [ $# -ge 2 ] || usage; out="$2"; shift 2 ;;
    --fps) fps=1; shift ;;
    -h | --help) awk 'NR > 1 { if (!/^#/) exit; print }' "$0"; exit 0 ;;
    -*) usage ;;
    *) [ -z "$program" ] || usage; program="$1"; shift ;;
    esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
[[ "$seconds" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
if [ "$fps" -eq 1 ]; then
    [ -n "$out" ] || usage
    warmup="${warmup:-3}"
    [[ "$warmup" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
else
    # -o and -w belong to --fps alone.
    [ -z "$out$warmup" ] || usage
fi
program="$(realpath "${program:-$(dirname "$0")/../../build/shell/zenthar}")"

fail() {
    echo "compare-screensaver: $*" >&2
    exit 1
}
[ -x "$program" ] || fail "no program at $program (build it first)"
command -v Xvfb >/dev/null || fail "Xvfb is missing (Debian package xvfb)"
command -v python3 >/dev/null || fail "python3 is missing (Debian package python3)"
command -v xscreensaver >/dev/null || fail "xscreensaver is missing (Debian package xscreensaver)"
boing=/usr/libexec/xscreensaver/boing
[ -x "$boing" ] || fail "$boing is missing (Debian package xscreensaver-gl-extra)"
# The daemon's user must reach the program through every folder above it.
setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$program" ||
    fail "the user nobody cannot run $program (a folder above it is closed to others)"

bench_lib="$(cd "$(dirname "$0")/../lib" && pwd)"
. "$bench_lib/private-xvfb.sh"

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=""
daemon_pid=""
# --fps: its daemons, then its nested server, then its outer servers.
server_pids=""
cleanup() {
    for pid in $daemon_pid $server_pids; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
if [ "$fps" -eq 1 ]; then
    command -v Xephyr >/dev/null || fail "Xephyr is missing (Debian package xserver-xephyr)"
    mkdir -p "$out" || fail "cannot make $out"
    out="$(realpath "$out")"
    mkdir -p "$work/one" "$work/two"
    chmod 755 "$work/one" "$work/two"
    start_private_xvfb "$work/one" 1920x1080 exact || fail "no X server for one monitor"
    one_display="$DISPLAY"
    server_pids="$xvfb_pid"
    start_private_xvfb "$work/two" 3840x1080 exact || fail "no X server to hold two monitors"
    server_pids="$xvfb_pid $server_pids"
    xvfb_pid=""
    exec {nested_fd}>"$work/two/nested"
    env DISPLAY="$DISPLAY" Xephyr -noreset -nolisten tcp +xinerama \
        -screen 1920x1080 -screen 1920x1080 -displayfd "$nested_fd" >"$work/two/xephyr.log" 2>&1 &
    server_pids="$! $server_pids"
    exec {nested_fd}>&-
    for _ in $(seq 200); do
        [ -s "$work/two/nested" ] && break
        sleep 0.05
    done
    [ -s "$work/two/nested" ] || fail "Xephyr did not start: $(tail -n 1 "$work/two/xephyr.log")"
    two_display=":$(tr -d '\n' <"$work/two/nested")"
    export LIBGL_ALWAYS_SOFTWARE=1
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM XSCREENSAVER_WINDOW

    # A daemon per setup, each with a home of its own listing both programs
    # with their overlays; ours traces what its overlay shows into the log.
    start_daemon() {
        local setup="$1" display="$2" home="$work/$1/home"
        mkdir -p "$home"
        cat >"$home/.xscreensaver" <<EOF
mode: one
selected: 0
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
programs: $program --root --fps \\n\\
  $boing --root --fps \\n
EOF
        chown -R nobody:nogroup "$home"
        setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home" DISPLAY="$display" \
            QT_LOGGING_RULES=zenthar.view.debug=true xscreensaver --no-splash \
            >"$work/$setup/daemon.log" 2>&1 &
        daemon_pid="$! $daemon_pid"
        for _ in $(seq 100); do
            setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home" \
                DISPLAY="$display" xscreensaver-command -time >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        fail "the daemon on $display did not start: $(tail -n 1 "$work/$setup/daemon.log")"
    }
    start_daemon one "$one_display"
    start_daemon two "$two_display"

    echo "# one monitor on $one_display, two on $two_display (Xephyr)," \
        "$runs runs, ${seconds} s measured after ${warmup} s," \
        "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
    PYTHONPATH="$bench_lib" python3 - "$program" "$boing" "$runs" "$seconds" "$warmup" "$out" \
        one "$one_display" "$work/one" 1920x1080+0+0 \
        two "$two_display" "$work/two" 1920x1080+0+0,1920x1080+1920+0 <<'PYTHON'
import ctypes as C
import os
import re
import statistics
import subprocess
import sys
import time

program, boing, runs, seconds, warmup, out = sys.argv[1:7]
runs, seconds, warmup = int(runs), float(seconds), float(warmup)
TIMEOUT = 60.0
CROP = (400, 120)
READING = re.compile(r"frame rate: FPS: ([0-9.]+) Load: ([0-9.]+)%")

from damage_frames import DamageWatch, pictures
from hack_processes import hack_pids
from process_stats import cpu_seconds
from screen_grab import P, X, ScreenGrab, declare, i32, ul, vp

declare([
    (X.XFree, i32, [vp]),
    (X.XQueryTree, i32, [vp, ul, P(ul), P(ul), P(P(ul)), P(C.c_uint)]),
    (X.XGetGeometry, i32, [vp, ul, P(ul), P(i32), P(i32), P(C.c_uint), P(C.c_uint), P(C.c_uint),
                           P(C.c_uint)])])


def die(message):
    print("compare-screensaver: " + message, file=sys.stderr)
    sys.exit(1)


setups = []
args = sys.argv[7:]
for i in range(0, len(args), 4):
    name, display_name, folder, monitors = args[i:i + 4]
    display = X.XOpenDisplay(display_name.encode())
    if not display:
        die("cannot open " + display_name)
    boxes = [tuple(int(n) for n in re.split("[x+]", m)) for m in monitors.split(",")]
    size = (max(b[0] + b[2] for b in boxes), max(b[1] + b[3] for b in boxes))
    try:
        grab, watch = ScreenGrab(display, *size), DamageWatch(display)
    except RuntimeError as error:
        die("%s: %s" % (display_name, error))
    setups.append({"name": name, "display": display, "root": X.XDefaultRootWindow(display),
                   "home": os.path.join(folder, "home"), "env": display_name,
                   "log": os.path.join(folder, "daemon.log"), "monitors": boxes,
                   "grab": grab, "watch": watch})


def command(setup, *args):
    subprocess.run(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "env",
                    "HOME=" + setup["home"], "DISPLAY=" + setup["env"], "xscreensaver-command"]
                   + list(args), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)


def shown_on(setup, box):
    w, h, x, y = box
    return setup["grab"].coloured(setup["root"], x, y, w, h)


def daemon_windows(setup):
    """The top-level windows that cover a monitor exactly: the daemon's."""
    display = setup["display"]
    parent, root_out, children, count = ul(), ul(), P(ul)(), C.c_uint()
    if not X.XQueryTree(display, setup["root"], C.byref(root_out), C.byref(parent),
                        C.byref(children), C.byref(count)):
        return []
    tops = [children[i] for i in range(count.value)]
    if children:
        X.XFree(children)
    found = []
    for window in tops:
        r, x, y = ul(), i32(), i32()
        w, h, border, depth = C.c_uint(), C.c_uint(), C.c_uint(), C.c_uint()
        if X.XGetGeometry(display, window, C.byref(r), C.byref(x), C.byref(y), C.byref(w),
                          C.byref(h), C.byref(border), C.byref(depth)):
            if (w.value, h.value, x.value, y.value) in setup["monitors"]:
                found.append(window)
    return found


def run_once(setup, name, path, index, run):
    command(setup, "-select", str(index))
    start = time.monotonic()
    monitors = setup["monitors"]
    while True:
        pids = hack_pids(path)
        if len(pids) >= len(monitors) and all(shown_on(setup, b) for b in monitors):
            break
        if time.monotonic() - start > TIMEOUT:
            die("%s showed nothing on every monitor of %s within %d s"
                % (name, setup["name"], TIMEOUT))
        time.sleep(0.05)
    time.sleep(warmup)
    display, watch = setup["display"], setup["watch"]
    pids = hack_pids(path)
    windows = daemon_windows(setup)
    damages = [watch.watch(w) for w in windows]
    X.XSync(display, 0)
    watch.drain([])
    log_from = os.path.getsize(setup["log"])
    rects = []
    cpu0, t0 = cpu_seconds(pids), time.monotonic()
    while time.monotonic() - t0 < seconds:
        time.sleep(0.02)
        watch.drain(rects)
    cpu1, t1 = cpu_seconds(pids), time.monotonic()
    X.XSync(display, 0)
    watch.drain(rects)
    for damage in damages:
        watch.unwatch(damage)
    X.XSync(display, 0)
    with open(setup["log"], errors="replace") as f:
        f.seek(log_from)
        readings = [(float(m.group(1)), float(m.group(2))) for m in READING.finditer(f.read())]
    crops = []
    for m, (w, h, x, y) in enumerate(monitors):
        crop = os.path.join(out, "%s-%s-run%d-monitor%d.png" % (setup["name"], name, run, m + 1))
        if setup["grab"].save_png(crop, setup["root"], x, y + h - CROP[1], CROP[0], CROP[1]):
            crops.append(crop)
    frames = 0
    for window in windows:
        frames += pictures([r for r in rects if r[5] == window], monitors[0][0])
    if frames < 1:
        die("no frames of %s seen on the daemon's windows at %s" % (name, setup["name"]))
    command(setup, "-deactivate")
    deadline = time.monotonic() + TIMEOUT
    while hack_pids(path) or any(shown_on(setup, b) for b in monitors):
        if time.monotonic() > deadline:
            die("%s still shows at %s %d s after -deactivate" % (name, setup["name"], TIMEOUT))
        time.sleep(0.05)
    span, cpu = t1 - t0, cpu1 - cpu0
    return {"fps": frames / len(monitors) / span, "cpu_frame": 1000 * cpu / frames,
            "cpu": 100 * cpu / span, "processes": len(pids), "windows": len(windows),
            "load": statistics.mean(r[1] for r in readings) if readings else None,
            "overlay_fps": statistics.mean(r[0] for r in readings) if readings else None,
            "readings": len(readings), "crops": crops}


PROGRAMS = [("zenthar", program, 1), ("boing", boing, 2)]
results = {}
for run in range(1, runs + 1):
    for setup in setups:
        for name, path, index in PROGRAMS:
            row = run_once(setup, name, path, index, run)
            results.setdefault((setup["name"], name), []).append(row)
            traced = ("overlay Load %.1f %% (FPS %.1f, mean of %d traced)"
                      % (row["load"], row["overlay_fps"], row["readings"])
                      if row["load"] is not None else "no overlay reading traced")
            print("run %d %s monitor(s) %-7s %5.1f frames/s per monitor, %6.1f ms CPU/frame,"
                  " CPU %5.1f %%, %d process(es), %d window(s), %s"
                  % (run, setup["name"], name, row["fps"], row["cpu_frame"], row["cpu"],
                     row["processes"], row["windows"], traced))
            for crop in row["crops"]:
                print("    crop " + crop)
            sys.stdout.flush()


def median(setup, name, key):
    values = [r[key] for r in results[(setup, name)] if r[key] is not None]
    return statistics.median(values) if values else None


def shown(value, form):
    return "-" if value is None else form % value


print()
print("| monitors | program | frames/s per monitor | CPU per frame (ms) | CPU (% of a core)"
      " | overlay Load (traced) | crops of the last run |")
print("|---|---|---|---|---|---|---|")
for setup in setups:
    for name, _, _ in PROGRAMS:
        last = results[(setup["name"], name)][-1]
        print("| %s | %s | %.1f | %.1f | %.1f | %s | %s |" % (
            setup["name"], name, median(setup["name"], name, "fps"),
            median(setup["name"], name, "cpu_frame"), median(setup["name"], name, "cpu"),
            shown(median(setup["name"], name, "load"), "%.1f %%"),
            ", ".join(os.path.basename(c) for c in last["crops"])))
print()
print("| monitors | frames/s ours / boing | CPU per frame ours / boing | CPU % ours / boing |")
print("|---|---|---|---|")
for setup in setups:
    s = setup["name"]
    print("| %s | %s |" % (s, " | ".join(
        "%.2f" % (median(s, "zenthar", key) / median(s, "boing", key))
        for key in ("fps", "cpu_frame", "cpu"))))
PYTHON
    exit
fi

start_private_xvfb "$work" 1280x1024 || fail "no private X server"
export DISPLAY LIBGL_ALWAYS_SOFTWARE=1
unset WAYLAND_DISPLAY QT_QPA_PLATFORM XSCREENSAVER_WINDOW

# The daemon's home: both programs listed, no fading, locking or splash.
home="$work/home"
mkdir -p "$home"
cat >"$home/.xscreensaver" <<EOF
mode: one
selected: 0
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
programs: $program --root \\n\\
  $boing --root \\n
EOF
chown -R nobody:nogroup "$home"
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home" "$@"; }
as_nobody xscreensaver --no-splash >"$work/daemon.log" 2>&1 &
daemon_pid=$!
for _ in $(seq 100); do
    as_nobody xscreensaver-command -time >/dev/null 2>&1 && break
    sleep 0.1
done
as_nobody xscreensaver-command -time >/dev/null 2>&1 || fail "the daemon did not start: $(tail -n 1 "$work/daemon.log")"

echo "# display $DISPLAY, $runs runs, peak memory $seconds s after the first frame," \
    "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

PYTHONPATH="$bench_lib" python3 - "$program" "$boing" "$runs" "$seconds" "$home" <<'PYTHON'
import ctypes as C
import os
import signal
import statistics
import subprocess
import sys
import time

program, boing, runs, seconds, home = sys.argv[1:]
runs, seconds = int(runs), float(seconds)
POLL = 0.005
# Generous: under the daemon on a loaded machine a first frame can take many seconds.
TIMEOUT = 60.0
SIZE = (640, 480)

from hack_processes import hack_pids
from process_stats import TICK, peak_mib
from screen_grab import X, ScreenGrab, declare, i32, open_display, ul, vp

declare([
    (X.XCreateSimpleWindow, ul, [vp, ul, i32, i32, C.c_uint, C.c_uint, C.c_uint, ul, ul]),
    (X.XMapWindow, i32, [vp, ul]), (X.XDestroyWindow, i32, [vp, ul]),
    (X.XBlackPixel, ul, [vp, i32])])


def die(message):
    print("compare-screensaver: " + message, file=sys.stderr)
    sys.exit(1)


SCREEN = (1280, 1024)
try:
    display = open_display()
    root = X.XDefaultRootWindow(display)
    grab = ScreenGrab(display, SCREEN[0], SCREEN[1])
except RuntimeError as error:
    die(str(error))


def coloured(x, y, w, h):
    return grab.coloured(root, x, y, w, h)


def wait_coloured(start, rect, alive, name):
    while not coloured(*rect):
        if time.monotonic() - start > TIMEOUT:
            die("%s showed no coloured pixel within %d s" % (name, TIMEOUT))
        if not alive():
            die("%s ended before its first frame" % name)
        time.sleep(POLL)
    return (time.monotonic() - start) * 1000


def window_id_run(name, path):
    window = X.XCreateSimpleWindow(display, root, 0, 0, SIZE[0], SIZE[1], 0, 0,
                                   X.XBlackPixel(display, 0))
    X.XMapWindow(display, window)
    X.XSync(display, 0)
    start = time.monotonic()
    process = subprocess.Popen([path, "--window-id", "0x%x" % window], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = wait_coloured(start, (0, 0) + SIZE, lambda: process.poll() is None, name)
    time.sleep(seconds)
    peak = peak_mib([process.pid])
    process.send_signal(signal.SIGTERM)
    try:
        status = process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        status = process.wait()
    X.XDestroyWindow(display, window)
    X.XSync(display, 0)
    return first, peak, status


def command(*args):
    subprocess.run(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "env",
                    "HOME=" + home, "xscreensaver-command"] + list(args),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)




def started(pid):
    """When the process started, in CLOCK_BOOTTIME seconds."""
    with open("/proc/%d/stat" % pid) as f:
        return int(f.read().rsplit(")", 1)[1].split()[19]) / TICK


def root_run(name, path, index):
    start = time.monotonic()
    command("-select", str(index))
    from_select = wait_coloured(start, (0, 0) + SCREEN, lambda: True, name)
    shown = time.clock_gettime(time.CLOCK_BOOTTIME)
    pids = hack_pids(path)
    if len(pids) != 1:
        die("%d processes of %s under the daemon, expected one" % (len(pids), name))
    first = (shown - started(pids[0])) * 1000
    time.sleep(seconds)
    peak = peak_mib(pids[:1])
    command("-deactivate")
    deadline = time.monotonic() + TIMEOUT
    while hack_pids(path):
        if time.monotonic() > deadline:
            die("%s still runs %d s after -deactivate" % (name, TIMEOUT))
        time.sleep(0.05)
    # The daemon's own window goes with its blanking; let the screen settle.
    while coloured(0, 0, SCREEN[0], SCREEN[1]):
        if time.monotonic() > deadline:
            die("the screen still shows %s after -deactivate" % name)
        time.sleep(0.05)
    return first, peak, "%.0f ms from -select" % from_select


PROGRAMS = [("zenthar", program, 1), ("boing", boing, 2)]
results = {}
for run in range(runs):
    for mode in ("window-id", "root"):
        for name, path, index in PROGRAMS:
            if mode == "window-id":
                first, peak, status = window_id_run(name, path)
            else:
                first, peak, status = root_run(name, path, index)
            results.setdefault((mode, name), []).append((first, peak))
            extra = ", " + status if isinstance(status, str) else ", status %d" % status
            print("run %d %-9s %-7s first frame %6.1f ms, peak %5.1f MiB%s"
                  % (run + 1, mode, name, first, peak, extra))
            sys.stdout.flush()

print()
print("| mode | program | first frame (ms) | peak memory (MiB) |")
print("|---|---|---|---|")
medians = {}
for (mode, name), values in results.items():
    first = statistics.median(v[0] for v in values)
    peak = statistics.median(v[1] for v in values)
    medians[(mode, name)] = (first, peak)
    print("| %s | %s | %.1f | %.1f |" % (mode, name, first, peak))
print()
print("| mode | first frame ours / boing (goal <= 1.0) | peak memory ours / boing (goal <= 1.1) |")
print("|---|---|---|")
missed = False
for mode in ("window-id", "root"):
    ours, theirs = medians[(mode, "zenthar")], medians[(mode, "boing")]
    first, peak = ours[0] / theirs[0], ours[1] / theirs[1]
    missed = missed or first > 1.0 or peak > 1.1
    print("| %s | %.2f | %.2f |" % (mode, first, peak))
sys.exit(1 if missed else 0)
PYTHON
