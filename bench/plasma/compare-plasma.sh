#!/usr/bin/env bash
# The Plasma 5 wallpaper in plasmashell on a headless KWin against
# background mode on a headless sway, both 1920 x 1080 on Mesa's software
# renderer, in one interleaved run. Not a test; run by hand:
#
#   bench/plasma/compare-plasma.sh [-r RUNS] [-s SECONDS] [-w WARMUP] [BUILD]
#
# BUILD defaults to build/ (its shell/zenthar and the wallpaper staged in
# shell/plasma), RUNS to 3, SECONDS to 5, WARMUP to 8. Under root everything
# runs as the user nobody, with copies of what it needs in a home of its own.
# KWin runs with a session bus and the activity manager of the script's own. Each run, in this order:
#   background  PROGRAM --background on sway;
#   plain       a fresh plasmashell with Plasma's plain colour wallpaper;
#   flat        the same plasmashell with a wallpaper of one colour that
#               changes 20 times a second: what Qt Quick and plasmashell
#               spend on any animated wallpaper's frame;
#   wallpaper   the same plasmashell with the Zenthar wallpaper chosen;
#   covered     the same plasmashell under a maximised window (qmlscene).
# Each of them, after WARMUP seconds from its first frame (from its desktop,
# for plain), over SECONDS:
#   CPU per frame  the on-CPU time of the process's threads (schedstat, ns)
#                  divided by the frames drawn (traced OnPaint lines); for
#                  plain and covered the CPU as a share of one core instead,
#                  with the frames drawn;
#   peak memory    the largest resident size (VmRSS every 50 ms) over those
#                  seconds; for the wallpaper also less that of the same
#                  plasmashell with the plain wallpaper just before: what
#                  the wallpaper adds (plasmashell's VmHWM holds its
#                  start-up's peak).
# Prints each run, the medians and the ratios wallpaper / background, with
# PASS or MISS against the goal of 1.2 for CPU per frame and for the
# memory the wallpaper adds. Exits 1 when a goal is missed.
set -euo pipefail

usage() {
    echo "usage: compare-plasma.sh [-r RUNS] [-s SECONDS] [-w WARMUP] [BUILD]" >&2
    exit 2
}
runs=3
seconds=5
warmup=8
build=""
while [ $# -gt 0 ]; do
    case "$1" in
    -r) [ $# -ge 2 ] || usage; runs="$2"; shift 2 ;;
    -s) [ $# -ge 2 ] || usage; seconds="$2"; shift 2 ;;
    -w) [ $# -ge 2 ] || usage; warmup="$2"; shift 2 ;;
    -h | --help) awk 'NR > 1 { if (!/^#/) exit; print }' "$0"; exit 0 ;;
    -*) usage ;;
    *) [ -z "$build" ] || usage; build="$1"; shift ;;
    esac
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
[[ "$seconds" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
[[ "$warmup" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
build="$(realpath "${build:-$(dirname "$0")/../../build}")"

fail() {
    echo "compare-plasma: $*" >&2
    exit 1
}
[ -x "$build/shell/zenthar" ] || fail "no program in $build (build it first)"
[ -d "$build/shell/plasma/qml" ] || fail "no wallpaper in $build (build with ZENTHAR_BUILD_PLASMA)"
for tool in sway kwin_wayland plasmashell qdbus qmlscene dbus-run-session python3; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh)"
done

bench_lib="$(cd "$(dirname "$0")/../lib" && pwd)"
. "$bench_lib/private-sway.sh"

work=$(mktemp -d)
chmod 755 "$work"
sway_pid=""
session_pid=""
bus_pid=""
cleanup() {
    [ -z "$session_pid" ] || kill "$session_pid" 2>/dev/null || true
    [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
    stop_private_sway "$sway_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

home="$work/home"
mkdir -p "$home/.config" "$work/sway" "$work/kwin-run"
chmod 700 "$work/kwin-run"
cp "$build/shell/zenthar" "$build/shell/zenthar-window" "$home/" 2>/dev/null || cp "$build/shell/zenthar" "$home/"
cp -r "$build/shell/plasma/qml" "$build/shell/plasma/share" "$home/"
# KWin's Qt plug-in wants the program under its own name; a copy has no file
# capability.
cp /usr/bin/kwin_wayland "$home/kwin_wayland"
printf '#!/bin/sh\n: >"%s/kwin-started"\n' "$home" >"$home/kwin-starter.sh"
chmod 755 "$home/kwin-starter.sh"
cat >"$home/cover.qml" <<'QML'
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    visibility: Window.Maximized
    color: "grey"
}
QML
# The floor of any animated wallpaper: one colour, changed 20 times a
# second, which Qt Quick draws and plasmashell shows as it does ours. Each
# change says so as the view's trace says a frame.
flat="$home/share/plasma/wallpapers/zenthar.bench.flat"
mkdir -p "$flat/contents/ui"
cat >"$flat/metadata.json" <<'JSON'
{
    "KPackageStructure": "Plasma/Wallpaper",
    "KPlugin": { "Id": "zenthar.bench.flat", "Name": "Flat" }
}
JSON
cat >"$flat/contents/ui/main.qml" <<'QML'
import QtQuick 2.15
Rectangle {
    id: root
    property int frame: 0
    color: Qt.rgba((frame % 20) / 20, 0, 0, 1)
    Timer {
        interval: 50
        repeat: true
        running: true
        onTriggered: {
            root.frame++;
            console.log("zenthar.view: OnPaint");
        }
    }
}
QML
[ ${#bench_as_user[@]} -eq 0 ] || chown -R nobody:nogroup "$home" "$work/kwin-run"

start_private_sway "$work/sway" "$home" 1920x1080 || fail "no sway"
kwin_socket="zenthar-bench-kwin-$$"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_RUNTIME_DIR="$work/kwin-run" \
    "${bench_as_user[@]}" dbus-daemon --session --nofork --print-address=1 >"$home/bus" &
bus_pid=$!
for _ in $(seq 100); do
    [ -s "$home/bus" ] && break
    sleep 0.05
done
[ -s "$home/bus" ] || fail "no session bus"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_RUNTIME_DIR="$work/kwin-run" \
    DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$home/bus")" "${bench_as_user[@]}" \
    "$home/kwin_wayland" --virtual --width=1920 --height=1080 --socket="$kwin_socket" \
    --no-lockscreen "$home/kwin-starter.sh" 2>"$home/kwin.log" &
session_pid=$!
for _ in $(seq 300); do
    [ -e "$home/kwin-started" ] && [ -s "$home/bus" ] && break
    kill -0 "$session_pid" 2>/dev/null || fail "KWin ended: $(tail -n 3 "$home/kwin.log")"
    sleep 0.1
done
[ -e "$home/kwin-started" ] || fail "KWin did not start"

echo "# sway $(sway --version | awk '{ print $3 }') and KWin $("$home/kwin_wayland" --version | awk '{ print $2 }')" \
    "headless at 1920x1080, plasmashell $(plasmashell --version 2>/dev/null | awk '{ print $2 }')," \
    "$runs runs, ${seconds} s measured after ${warmup} s, $(nproc) cores," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"

PYTHONPATH="$bench_lib" python3 - "$runs" "$seconds" "$warmup" "$home" "$work" \
    "$sway_runtime" "$sway_display" "$kwin_socket" "${bench_as_user[@]}" <<'PYTHON'
import os
import statistics
import subprocess
import sys
import time

from process_stats import on_cpu_seconds, rss_mib

runs, seconds, warmup = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
home, work, sway_runtime, sway_display, kwin_socket = sys.argv[4:9]
as_user = sys.argv[9:]
PAINT = b"zenthar.view: OnPaint\n"
WALLPAPER = "io.github.zenthar.wallpaper"
with open(os.path.join(home, "bus")) as f:
    bus = f.read().strip()


def die(message):
    print("compare-plasma: " + message, file=sys.stderr)
    sys.exit(1)


def env(**names):
    e = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
         "LIBGL_ALWAYS_SOFTWARE": "1", "QT_LOGGING_RULES": "zenthar.view.debug=true"}
    e.update(names)
    return e


def plasma_env():
    return env(XDG_RUNTIME_DIR=os.path.join(work, "kwin-run"), WAYLAND_DISPLAY=kwin_socket,
               QT_QPA_PLATFORM="wayland", DBUS_SESSION_BUS_ADDRESS=bus,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_DIRS=os.path.join(home, "share") + ":/usr/share",
               QML2_IMPORT_PATH=os.path.join(home, "qml"))


def paints(log):
    with open(log, "rb") as f:
        return f.read().count(PAINT)


def await_paint(log, process, what):
    deadline = time.monotonic() + 60
    while paints(log) == 0:
        if process.poll() is not None or time.monotonic() > deadline:
            die("%s drew no frame" % what)
        time.sleep(0.05)


def measure(pid, log):
    """CPU seconds and frames over the measured seconds, and the largest
    resident size seen in them (every 50 ms)."""
    cpu, frames = on_cpu_seconds(pid), paints(log)
    end = time.monotonic() + seconds
    largest = 0
    while time.monotonic() < end:
        largest = max(largest, rss_mib(pid))
        time.sleep(0.05)
    return on_cpu_seconds(pid) - cpu, paints(log) - frames, largest


def evaluate(script):
    done = subprocess.run(as_user + ["qdbus", "org.kde.plasmashell", "/PlasmaShell",
                                     "org.kde.PlasmaShell.evaluateScript", script],
                          capture_output=True, env=plasma_env())
    return done.stdout.decode(errors="replace") if done.returncode == 0 else None


def choose(plugin):
    if evaluate("var all = desktops(); for (var i = 0; i < all.length; ++i)"
                " all[i].wallpaperPlugin = '%s';" % plugin) is None:
        die("plasmashell did not take wallpaper %s" % plugin)


def shell(log_name):
    """A fresh plasmashell, once its scripting shows a desktop."""
    log = os.path.join(work, log_name)
    process = subprocess.Popen(as_user + ["plasmashell", "--no-respawn", "--replace"],
                               stdout=subprocess.DEVNULL, stderr=open(log, "wb"),
                               env=plasma_env())
    deadline = time.monotonic() + 60
    while not (evaluate("print(desktops().length)") or "").startswith("1"):
        if process.poll() is not None or time.monotonic() > deadline:
            die("plasmashell showed no desktop")
        time.sleep(0.2)
    return process, log


def stop(process):
    process.terminate()
    try:
        process.wait(15)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# No systemd user instance starts it here, and plasmashell waits for it.
activities = subprocess.Popen(as_user + ["/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              env=plasma_env())
results = {name: [] for name in ("background", "plain", "flat", "wallpaper", "covered")}
for run in range(1, runs + 1):
    log = os.path.join(work, "background-%d.log" % run)
    program = subprocess.Popen(as_user + [os.path.join(home, "zenthar"), "--background"],
                               stdout=subprocess.DEVNULL, stderr=open(log, "wb"),
                               env=env(XDG_RUNTIME_DIR=sway_runtime,
                                       WAYLAND_DISPLAY=sway_display))
    await_paint(log, program, "zenthar --background")
    time.sleep(warmup)
    results["background"].append(measure(program.pid, log))
    stop(program)

    # One fresh plasmashell: Plasma's plain colour first, then the wallpaper.
    process, log = shell("plasmashell-%d.log" % run)
    choose("org.kde.color")
    time.sleep(warmup)
    results["plain"].append(measure(process.pid, log))
    choose("zenthar.bench.flat")
    await_paint(log, process, "the flat wallpaper")
    time.sleep(warmup)
    results["flat"].append(measure(process.pid, log))
    choose(WALLPAPER)
    deadline = time.monotonic() + 60
    while not open(log, "rb").read().count(b"zenthar.view: CChildView::OnTimer"):
        if time.monotonic() > deadline:
            die("the wallpaper drew no frame")
        time.sleep(0.05)
    time.sleep(warmup)
    results["wallpaper"].append(measure(process.pid, log))

    cover = subprocess.Popen(as_user + ["qmlscene", os.path.join(home, "cover.qml")],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=plasma_env())
    time.sleep(2)
    results["covered"].append(measure(process.pid, log))
    stop(cover)
    stop(process)

    b, p, f, w, c = (results[name][-1]
                     for name in ("background", "plain", "flat", "wallpaper", "covered"))
    print("run %d: background %.2f ms/frame (%d frames) %.1f MiB | plain plasmashell %.2f %% "
          "of a core %.1f MiB | flat %.2f ms/frame (%d frames) | wallpaper %.2f ms/frame "
          "(%d frames) %.1f MiB | covered %.2f %% of a core, %d frames" % (
              run, 1000 * b[0] / max(b[1], 1), b[1], b[2], 100 * p[0] / seconds, p[2],
              1000 * f[0] / max(f[1], 1), f[1], 1000 * w[0] / max(w[1], 1), w[1], w[2],
              100 * c[0] / seconds, c[1]))


def median(name, index):
    return statistics.median(r[index] for r in results[name])


def per_frame(name):
    return statistics.median(r[0] / max(r[1], 1) for r in results[name])


background_cpu, wallpaper_cpu = per_frame("background"), per_frame("wallpaper")
# What plasmashell spends on frames less what it spends anyway.
plain_share = median("plain", 0) / seconds
wallpaper_own = statistics.median(
    (r[0] - plain_share * seconds) / max(r[1], 1) for r in results["wallpaper"])
background_mem = median("background", 2)
added_mem = median("wallpaper", 2) - median("plain", 2)
print("medians: flat wallpaper %.2f ms/frame" % (1000 * per_frame("flat")))
print("medians: background %.2f ms/frame %.1f MiB peak; wallpaper %.2f ms/frame "
      "(%.2f less plain plasmashell's own) %.1f MiB peak, %.1f MiB over plain plasmashell's "
      "%.1f MiB; covered %.2f %% of a core, %d frames in %.0f s" % (
          1000 * background_cpu, background_mem, 1000 * wallpaper_cpu, 1000 * wallpaper_own,
          median("wallpaper", 2), added_mem, median("plain", 2),
          100 * median("covered", 0) / seconds, median("covered", 1), seconds))
missed = False
for label, ratio in (("CPU per frame", wallpaper_cpu / background_cpu),
                     ("peak memory added", added_mem / background_mem)):
    ok = ratio <= 1.2
    missed = missed or not ok
    print("wallpaper / background %s: %.2f (goal <= 1.2) %s" % (label, ratio,
                                                               "PASS" if ok else "MISS"))
activities.terminate()
activities.wait()
sys.exit(1 if missed else 0)
PYTHON
