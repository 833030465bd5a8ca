#!/usr/bin/env bash
# Background mode on a headless sway against screensaver mode on X11, in one
# interleaved run, both on Mesa's software renderer. Not a test; run by hand:
#
#   bench/wayland/compare-background.sh [-r RUNS] [-s SECONDS] [-w WARMUP]
#                                       [-b [LABEL=]BUILD]... [PROGRAM]
#
# PROGRAM defaults to build/shell/zenthar, RUNS to 5, SECONDS to 5, WARMUP
# to 8. Three headless servers of the script's own, all 1920 x 1080: a sway
# with one output, a sway with two (1920 x 1080 and 800 x 600, the second
# made with create_output), and an Xvfb (1920 x 1080 x 24). sway refuses to
# run as root, so under root sway, the program (copied into a home of its
# own), swaymsg and the X11 program all run as the user nobody. Each run
# starts, in this order:
#   wayland    PROGRAM --background on the one-output sway;
#   x11        PROGRAM --root into the root window of the Xvfb itself, with
#              no daemon's window between (no XSCREENSAVER_WINDOW);
#   wayland-2  PROGRAM --background on the two-output sway.
# Each of them, seen from outside and from the view's trace
# (QT_LOGGING_RULES=zenthar.view.debug=true, one "OnPaint" line a frame):
#   first frame    ms from the launch until the output (the root window)
#                  first shows a coloured pixel (R, G, B not all equal).
#                  On sway the output is watched through its screencopy
#                  (bench/lib/wayland_grab.py): each frame that changes the
#                  output is copied as it is committed, stamped with the
#                  commit's time, so the figure is exact to that commit:
#                  only a commit that falls while the watcher still looks
#                  at the one before (some ms) is seen late, at the next.
#                  On X11 the screen is grabbed with MIT-SHM every 5 ms, a
#                  grab taking some 3 ms: up to 8 ms late.
#                  wayland-2 waits until both outputs show, less precisely;
#   CPU per frame  the on-CPU time of the program's threads (schedstat, in
#                  ns: utime + stime come in 10 ms steps, a tenth of what
#                  100 early frames cost) over SECONDS divided by the
#                  frames it drew in that time (the
#                  traced paints; on X11 the pictures that XDamage saw on the
#                  root window, counted as compare-peers.sh counts them, are
#                  shown beside as a check), twice: "early" over the SECONDS
#                  right after the first frame, the sphere whole for its
#                  first 2.5 s, and "late" over the SECONDS from WARMUP
#                  after the first frame (or from the end of the early
#                  ones, where that is later), the loose quads flying;
#   peak memory    VmHWM of the program at the end of the late SECONDS.
# Then, on the one-output sway, the program still running:
#   outputs off    swaymsg output '*' dpms off, a second to settle, then
#                  the CPU over SECONDS as a share of one core (utime +
#                  stime; the on-CPU time of its threads from schedstat,
#                  exact, beside it). A compositor that cannot switch its
#                  outputs off (wlroots' headless backend refuses, as sway's
#                  log says and its outputs still show dpms on) is stopped
#                  with SIGSTOP instead for those SECONDS: it then sends no
#                  frame callbacks, as sway does for an output that is off,
#                  and the report says that this stood in.
# Prints each run, the medians, and the ratios against the goals, each with
# PASS or MISS: wayland / x11 at most 1.0 for the first frame, both CPU per
# frame figures and peak memory; wayland-2 / wayland peak memory at most
# 1.5; outputs off below 0.5 % of a core. Exits 1 when a goal is missed.
#
# Each -b adds another build of the program, an older one say, run in the
# same runs on the same servers, interleaved (PROGRAM's three, then each
# build's three, run after run) and reported under LABEL ("before" for the
# first -b without one, "before2" for the second such, ...): its rows are
# LABEL:wayland and so on, and a last table gives PROGRAM's figures over
# each build's. The goals are PROGRAM's.
#
# Needs sway, swaymsg, Xvfb, python3, libX11, libXext and libXdamage, and
# root or a user who may run sway (as root, setpriv for the user nobody).
set -euo pipefail

usage() {
    echo "usage: compare-background.sh [-r RUNS] [-s SECONDS] [-w WARMUP]" \
        "[-b [LABEL=]BUILD]... [PROGRAM]" >&2
    exit 2
}

runs=5
seconds=5
warmup=8
program=""
# The other builds, as LABEL and path one after the other.
. "$(dirname "$0")/../lib/builds.sh"
while [ $# -gt 0 ]; do
    case "$1" in
    -r) [ $# -ge 2 ] || usage; runs="$2"; shift 2 ;;
    -b) [ $# -ge 2 ] && [ -n "$2" ] || usage; add_build "$2"; shift 2 ;;
    -s) [ $# -ge 2 ] || usage; seconds="$2"; shift 2 ;;
    -w) [ $# -ge 2 ] || usage; warmup="$2"; shift 2 ;;
    -h | --help) awk 'NR > 1 { if (!/^#/) exit; print }' "$0"; exit 0 ;;
    -*) usage ;;
    *) [ -z "$program" ] || usage; program="$1"; shift ;;
    esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
[[ "$seconds" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
awk -v s="$seconds" 'BEGIN { exit !(s > 0) }' || usage
[[ "$warmup" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
program="$(realpath "${program:-$(dirname "$0")/../../build/shell/zenthar}")"

fail() {
    echo "compare-background: $*" >&2
    exit 1
}
[ -x "$program" ] || fail "no program at $program (build it first)"
labels=()
for ((i = 0; i < ${#builds[@]}; i += 2)); do
    [ -x "${builds[i + 1]}" ] || fail "no program at ${builds[i + 1]} for ${builds[i]} (build it first)"
    for label in "${labels[@]}"; do
        [ "$label" != "${builds[i]}" ] || fail "${builds[i]} names two builds; give one another LABEL"
    done
    labels+=("${builds[i]}")
done
command -v sway >/dev/null || fail "sway is missing (Debian package sway)"
command -v swaymsg >/dev/null || fail "swaymsg is missing (Debian package sway)"
command -v Xvfb >/dev/null || fail "Xvfb is missing (Debian package xvfb)"
command -v python3 >/dev/null || fail "python3 is missing (Debian package python3)"

bench_lib="$(cd "$(dirname "$0")/../lib" && pwd)"
. "$bench_lib/private-xvfb.sh"
. "$bench_lib/private-sway.sh"

work=$(mktemp -d)
chmod 755 "$work"
one_pid=""
two_pid=""
cleanup() {
    stop_private_sway "$two_pid"
    stop_private_sway "$one_pid"
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The user may not reach the build tree: the program goes into its home.
home="$work/home"
mkdir -p "$home" "$work/x11" "$work/one" "$work/two"
cp "$program" "$home/zenthar"
[ ! -x "$(dirname "$program")/zenthar-window" ] || cp "$(dirname "$program")/zenthar-window" "$home/"
# Each build in a folder of its own, beside its own window program.
build_list=""
for ((i = 0; i < ${#builds[@]}; i += 2)); do
    mkdir -p "$home/builds/${builds[i]}"
    cp "${builds[i + 1]}" "$home/builds/${builds[i]}/zenthar"
    window_program="$(dirname "${builds[i + 1]}")/zenthar-window"
    [ ! -x "$window_program" ] || cp "$window_program" "$home/builds/${builds[i]}/"
    build_list+="${builds[i]}=$home/builds/${builds[i]}/zenthar;"
done
mkdir -m 700 "$work/x11/home-run"
[ ${#bench_as_user[@]} -eq 0 ] || chown -R nobody:nogroup "$home" "$work/x11/home-run"

start_private_xvfb "$work/x11" 1920x1080 exact || fail "no private X server"
start_private_sway "$work/one" "$home" 1920x1080 || fail "no sway for one output"
one_pid="$sway_pid" one_runtime="$sway_runtime" one_display="$sway_display" one_ipc="$sway_ipc"
start_private_sway "$work/two" "$home" 1920x1080 || fail "no sway for two outputs"
two_pid="$sway_pid" two_runtime="$sway_runtime" two_display="$sway_display" two_ipc="$sway_ipc"
two_msg() {
    env HOME="$home" XDG_RUNTIME_DIR="$two_runtime" SWAYSOCK="$two_ipc" \
        "${bench_as_user[@]}" swaymsg "$@" >/dev/null
}
two_msg create_output || fail "sway made no second output"
two_msg output HEADLESS-2 mode 800x600 || fail "sway did not set the second output's mode"

echo "# sway $(sway --version | awk '{ print $3 }') headless, one output and two outputs," \
    "Xvfb $DISPLAY, $runs runs, ${seconds} s measured," \
    "late from ${warmup} s, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

PYTHONPATH="$bench_lib" python3 - "$home/zenthar" "$runs" "$seconds" "$warmup" "$home" "$work" \
    "$DISPLAY" "$work/x11/home-run" \
    "$one_pid" "$one_runtime" "$one_display" "$one_ipc" \
    "$two_pid" "$two_runtime" "$two_display" "$two_ipc" \
    "$build_list" "${bench_as_user[@]}" <<'PYTHON'
import json
import os
import signal
import statistics
import subprocess
import sys
import time

(program, runs, seconds, warmup, home, work, x_display, x_runtime) = sys.argv[1:9]
runs, seconds, warmup = int(runs), float(seconds), float(warmup)
# The program first, under no label, then each build under its own.
programs = [("", program)] + [tuple(entry.split("=", 1)) for entry in sys.argv[17].split(";") if entry]
as_user = sys.argv[18:]
POLL = 0.005
TIMEOUT = 30.0
SETTLE = 1.0
PAINT = b"zenthar.view: OnPaint\n"
SIZE = (1920, 1080)

from damage_frames import DamageWatch, pictures
from process_stats import cpu_seconds, on_cpu_seconds, peak_mib
from screen_grab import X, ScreenGrab, declare, i32, ul, vp
from wayland_grab import WaylandError, WaylandScreen

declare([(X.XClearWindow, i32, [vp, ul])])


def die(message):
    print("compare-background: " + message, file=sys.stderr)
    sys.exit(1)


def environment(**names):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
           "LIBGL_ALWAYS_SOFTWARE": "1", "DBUS_SESSION_BUS_ADDRESS": "disabled:",
           "QT_LOGGING_RULES": "zenthar.view.debug=true"}
    env.update(names)
    return env


class Sway:
    def __init__(self, name, pid, runtime, socket, ipc):
        self.name, self.pid, self.runtime, self.socket, self.ipc = name, int(pid), runtime, socket, ipc
        try:
            self.screen = WaylandScreen(os.path.join(runtime, socket))
        except (OSError, WaylandError) as error:
            die("cannot watch the outputs of sway on %s: %s" % (socket, error))
        self.outputs = self.screen.outputs

    def env(self):
        return environment(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket)

    def command(self, *args):
        done = subprocess.run(as_user + ["swaymsg"] + list(args), capture_output=True,
                              env=environment(XDG_RUNTIME_DIR=self.runtime, SWAYSOCK=self.ipc))
        if done.returncode != 0:
            die("swaymsg %s: %s" % (" ".join(args), done.stderr.decode(errors="replace").strip()))
        return done.stdout

    def coloured(self):
        """Whether any output shows a coloured pixel now."""
        for output in self.outputs:
            grab = self.screen.grab(output)
            if grab is None or grab.coloured():
                return True
        return False


one = Sway("one", *sys.argv[9:13])
two = Sway("two", *sys.argv[13:17])
if [(o.width, o.height) for o in one.outputs] != [SIZE]:
    die("the one-output sway shows %s" % [(o.width, o.height) for o in one.outputs])
if sorted((o.width, o.height) for o in two.outputs) != [(800, 600), SIZE]:
    die("the two-output sway shows %s" % [(o.width, o.height) for o in two.outputs])

try:
    display = X.XOpenDisplay(x_display.encode())
    if not display:
        raise RuntimeError("cannot open " + x_display)
    root = X.XDefaultRootWindow(display)
    x_grab = ScreenGrab(display, *SIZE)
    damage_watch = DamageWatch(display)
except RuntimeError as error:
    die(str(error))


def x_coloured():
    return x_grab.coloured(root, 0, 0, *SIZE)


def paints(log, start, end):
    with open(log, "rb") as f:
        f.seek(start)
        return f.read(end - start).count(PAINT)


def log_tail(log):
    with open(log, errors="replace") as f:
        return " | ".join(f.read().strip().splitlines()[-3:])


def launch(build, mode, env, log):
    with open(log, "wb") as err:
        start = time.monotonic()
        process = subprocess.Popen(as_user + [build, mode], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=err)
    return process, start


def stop(process, log, name):
    process.send_signal(signal.SIGTERM)
    try:
        status = process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        die("%s did not end within 10 s of SIGTERM" % name)
    if status != 0:
        die("%s ended with status %d: %s" % (name, status, log_tail(log)))


def check_alive(process, log, name, start):
    if process.poll() is not None:
        die("%s ended with status %d before its first frame: %s"
            % (name, process.returncode, log_tail(log)))
    if time.monotonic() - start > TIMEOUT:
        die("%s showed nothing within %d s" % (name, TIMEOUT))


def wayland_first(sway, process, start, log, name):
    """(ms from start to the first coloured commit of the first output,
    monotonic time when all outputs had shown one)."""
    first, shown = None, set()
    while len(shown) < len(sway.outputs):
        for output in sway.outputs:
            if output.id in shown:
                continue
            grab = sway.screen.grab(output, damage=True, timeout=0.2)
            if grab is not None and grab.coloured():
                shown.add(output.id)
                if first is None:
                    first = (grab.when - start) * 1000
        check_alive(process, log, name, start)
    return first, time.monotonic()


def x_first(process, start, log, name):
    while not x_coloured():
        check_alive(process, log, name, start)
        time.sleep(POLL)
    now = time.monotonic()
    return (now - start) * 1000, now


def window(pid, log, watch_root):
    """CPU s, traced paints, XDamage pictures (or None) and seconds over
    SECONDS from now."""
    if watch_root:
        damage = damage_watch.watch(root)
        X.XSync(display, 0)
        damage_watch.drain([])
    rects = []
    log0, cpu0, t0 = os.path.getsize(log), on_cpu_seconds(pid), time.monotonic()
    while time.monotonic() - t0 < seconds:
        time.sleep(0.02)
        if watch_root:
            damage_watch.drain(rects)
    log1, cpu1, t1 = os.path.getsize(log), on_cpu_seconds(pid), time.monotonic()
    seen = None
    if watch_root:
        X.XSync(display, 0)
        damage_watch.drain(rects)
        damage_watch.unwatch(damage)
        X.XSync(display, 0)
        seen = pictures(rects, SIZE[0])
    return cpu1 - cpu0, paints(log, log0, log1), seen, t1 - t0


def outputs_off(sway, process, log):
    """Share of a core (utime + stime, and on-CPU), paints while off, and
    how the outputs were put off."""
    sway.command("output", "*", "dpms", "off")
    states = [o.get("dpms") for o in json.loads(sway.command("-t", "get_outputs"))]
    stood_in = any(states)
    if stood_in:
        os.kill(sway.pid, signal.SIGSTOP)
    try:
        time.sleep(SETTLE)
        log0, cpu0, exact0, t0 = (os.path.getsize(log), cpu_seconds([process.pid]),
                                  on_cpu_seconds(process.pid), time.monotonic())
        time.sleep(seconds)
        log1, cpu1, exact1, t1 = (os.path.getsize(log), cpu_seconds([process.pid]),
                                  on_cpu_seconds(process.pid), time.monotonic())
    finally:
        if stood_in:
            os.kill(sway.pid, signal.SIGCONT)
    sway.command("output", "*", "dpms", "on")
    span = t1 - t0
    return (100 * (cpu1 - cpu0) / span, 100 * (exact1 - exact0) / span, paints(log, log0, log1),
            "sway stopped" if stood_in else "dpms off")


def settle(name, coloured):
    deadline = time.monotonic() + TIMEOUT
    while coloured():
        if time.monotonic() > deadline:
            die("the screen of %s still shows a coloured pixel" % name)
        time.sleep(0.05)


def run_once(label, build, name, run):
    log = os.path.join(work, "%s%s-%d.log" % (label, name, run))
    if name == "x11":
        X.XClearWindow(display, root)
        X.XSync(display, 0)
        settle(name, x_coloured)
        process, start = launch(build, "--root", environment(DISPLAY=x_display,
                                                             XDG_RUNTIME_DIR=x_runtime), log)
        first, shown = x_first(process, start, log, name)
    else:
        sway = one if name == "wayland" else two
        settle(name, sway.coloured)
        process, start = launch(build, "--background", sway.env(), log)
        first, shown = wayland_first(sway, process, start, log, name)
    try:
        row = {"first": first}
        for part in ("early", "late"):
            if part == "late":
                time.sleep(max(0.0, shown + warmup - time.monotonic()))
            cpu, drawn, seen, span = window(process.pid, log, name == "x11")
            if drawn < 1:
                state = ("still running" if process.poll() is None
                         else "ended with status %d" % process.returncode)
                die("%s drew no frame in the %s %.0f s (%s): %s"
                    % (name, part, span, state, log_tail(log)))
            row[part] = {"cpu_frame": 1000 * cpu / drawn, "fps": drawn / span, "seen": seen}
        row["peak"] = peak_mib([process.pid])
        if name == "wayland":
            row["off"], row["off_exact"], row["off_paints"], row["off_how"] = outputs_off(
                one, process, log)
    finally:
        if process.poll() is None:
            stop(process, log, name)
    return row


MODES = ("wayland", "x11", "wayland-2")


def row_name(label, mode):
    return label + ":" + mode if label else mode


ROWS = [row_name(label, mode) for label, _ in programs for mode in MODES]
width = max(len(name) for name in ROWS)
results = {name: [] for name in ROWS}
print("%-*s %3s %9s %18s %18s %9s %s" % (width, "mode", "run", "first ms", "early ms CPU/frame",
                                          "late ms CPU/frame", "peak MiB", "outputs off"))
for run in range(1, runs + 1):
    for label, build in programs:
        for mode in MODES:
            name = row_name(label, mode)
            row = run_once(label, build, mode, run)
            results[name].append(row)
            parts = []
            for part in ("early", "late"):
                p = row[part]
                seen = "" if p["seen"] is None else " %d seen" % p["seen"]
                parts.append("%6.2f (%4.1f/s%s)" % (p["cpu_frame"], p["fps"], seen))
            off = ""
            if "off" in row:
                off = "%.2f %% of a core (on-CPU %.3f %%, %d paints, %s)" % (
                    row["off"], row["off_exact"], row["off_paints"], row["off_how"])
            print("%-*s %3d %9.1f %s %s %9.1f %s" % (width, name, run, row["first"], parts[0],
                                                      parts[1], row["peak"], off), flush=True)


def median(name, *keys):
    values = []
    for row in results[name]:
        value = row
        for key in keys:
            value = value[key]
        values.append(value)
    return statistics.median(values)


print("\nMedians of %d runs, %.0f s measured, late from %.0f s after the first frame:\n"
      % (runs, seconds, warmup))
print("| mode | first frame | CPU per frame, early | CPU per frame, late | frames/s early, late"
      " | peak memory |")
print("|---|---|---|---|---|---|")
for name in ROWS:
    print("| %s | %.1f ms | %.2f ms | %.2f ms | %.1f, %.1f | %.1f MiB |" % (
        name, median(name, "first"), median(name, "early", "cpu_frame"),
        median(name, "late", "cpu_frame"), median(name, "early", "fps"),
        median(name, "late", "fps"), median(name, "peak")))

how = sorted(set(row["off_how"] for row in results["wayland"]))
goals = [
    ("first frame, wayland / x11", median("wayland", "first") / median("x11", "first"), 1.0),
    ("CPU per frame early, wayland / x11",
     median("wayland", "early", "cpu_frame") / median("x11", "early", "cpu_frame"), 1.0),
    ("CPU per frame late, wayland / x11",
     median("wayland", "late", "cpu_frame") / median("x11", "late", "cpu_frame"), 1.0),
    ("peak memory, wayland / x11", median("wayland", "peak") / median("x11", "peak"), 1.0),
    ("peak memory, two outputs / one", median("wayland-2", "peak") / median("wayland", "peak"),
     1.5),
]
print("\n| goal | figure | limit | |")
print("|---|---|---|---|")
missed = False
for label, value, limit in goals:
    ok = value <= limit
    missed = missed or not ok
    print("| %s | %.2f x | <= %.1f x | %s |" % (label, value, limit, "PASS" if ok else "MISS"))
off = median("wayland", "off")
ok = off < 0.5
missed = missed or not ok
print("| CPU with the outputs off (%s), share of a core | %.2f %% (on-CPU %.3f %%) | < 0.5 %% | %s |"
      % (", ".join(how), off, median("wayland", "off_exact"), "PASS" if ok else "MISS"))
if "sway stopped" in how:
    print("\nThis sway's headless outputs cannot be switched off (dpms stays on): the"
          " compositor was stopped instead, so that it sent no frame callbacks.")
FIGURES = (("first frame", ("first",)), ("CPU per frame, early", ("early", "cpu_frame")),
           ("CPU per frame, late", ("late", "cpu_frame")), ("peak memory", ("peak",)))
for label, _ in programs[1:]:
    print("\nPROGRAM's medians over %s's:\n" % label)
    print("| mode | " + " | ".join(figure for figure, _ in FIGURES) + " |")
    print("|---|" + "---|" * len(FIGURES))
    for mode in MODES:
        print("| %s | " % mode + " | ".join(
            "%.2f" % (median(mode, *keys) / median(row_name(label, mode), *keys))
            for _, keys in FIGURES) + " |")
sys.exit(1 if missed else 0)
PYTHON
