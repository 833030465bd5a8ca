#!/usr/bin/env bash
# Screensaver mode side by side with the boing hack (xscreensaver-gl-extra),
# in one interleaved run on a private Xvfb (1280 x 1024 x 24), both on Mesa's
# software renderer. Not a test; run by hand:
#
#   bench/screensaver/compare-screensaver.sh [-r RUNS] [-s SECONDS] [PROGRAM]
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
# Needs Xvfb, python3, libX11 and libXext, xscreensaver and
# xscreensaver-gl-extra, and root or a user who can run programs as nobody
# (setpriv) for the daemon, which refuses to run as root.
set -euo pipefail

usage() {
    echo "usage: compare-screensaver.sh [-r RUNS] [-s SECONDS] [PROGRAM]" >&2
    exit 2
}

runs=5
seconds=3
program=""
while [ $# -gt 0 ]; do
    case "$1" in
    -r) [ $# -ge 2 ] || usage; runs="$2"; shift 2 ;;
    -s) [ $# -ge 2 ] || usage; seconds="$2"; shift 2 ;;
    -h | --help) awk 'NR > 1 { if (!/^#/) exit; print }' "$0"; exit 0 ;;
    -*) usage ;;
    *) [ -z "$program" ] || usage; program="$1"; shift ;;
    esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
[[ "$seconds" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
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
cleanup() {
    for pid in $daemon_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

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


def peak_mib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return float("nan")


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
    peak = peak_mib(process.pid)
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


def hack_pids(path):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink("/proc/%s/exe" % entry) == path:
                    found.append(int(entry))
            except OSError:
                pass
    return found


TICK = os.sysconf("SC_CLK_TCK")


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
    peak = peak_mib(pids[0])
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
