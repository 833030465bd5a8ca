#!/usr/bin/env bash
# Runs the desktop program on a private Xvfb for a number of minutes and
# reports its resident memory over time: a table of samples of VmRSS, then
# the first, last and peak figures, VmHWM at the end and the growth per
# minute. The CPU column shows that the program kept animating. Not a test;
# run by hand:
#
#   bench/memory/measure-memory.sh MINUTES [INTERVAL-SECONDS] [PROGRAM]
#
# INTERVAL defaults to 10 seconds, PROGRAM to build/shell/zenthar. OpenGL is
# Mesa's software renderer, as in the GUI tests. Needs Xvfb and xdotool.
set -euo pipefail

usage() {
    echo "usage: measure-memory.sh MINUTES [INTERVAL-SECONDS] [PROGRAM]" >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 3 ] || usage
minutes="$1"
interval="${2:-10}"
program="${3:-$(dirname "$0")/../../build/shell/zenthar}"
[[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]] || usage
[[ "$interval" =~ ^[0-9]+([.][0-9]+)?$ ]] && awk -v i="$interval" 'BEGIN { exit !(i > 0) }' || usage
[ -x "$program" ] || { echo "measure-memory: no program at $program (build it first)" >&2; exit 1; }

work=$(mktemp -d)
program_pid=""
stop() {
    local pid="$1"
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cleanup() {
    stop "$program_pid"
    stop_private_xvfb
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The program opens a 640 x 480 window.
. "$(dirname "$0")/../lib/private-xvfb.sh"
start_private_xvfb "$work" 640x480 || exit 1
display="$DISPLAY"

env -u WAYLAND_DISPLAY -u TRACE DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 DBUS_SESSION_BUS_ADDRESS=disabled: \
    XDG_RUNTIME_DIR="$work/runtime" "$program" >/dev/null 2>"$work/stderr" &
program_pid=$!

# Samples start 10 s after the window is up, so that start-up (the first
# frames still allocate) is not counted as growth.
if ! DISPLAY="$display" timeout 20 xdotool search --sync --onlyvisible --name 'Zenthar' \
    >/dev/null 2>&1; then
    echo "measure-memory: no window within 20 s" >&2
    cat "$work/stderr" >&2
    exit 1
fi
sleep 10

status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$program_pid/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
ticks_per_second=$(getconf CLK_TCK)

echo "# $program on $display, $minutes min, a sample every $interval s"
printf '%8s %12s %6s\n' "seconds" "VmRSS KiB" "CPU %"
samples="$work/samples"
: >"$samples"
start=$EPOCHREALTIME
end=$(awk -v s="$start" -v m="$minutes" 'BEGIN { printf "%.6f", s + 60 * m }')
next_at=$start
last_ticks=$(cpu_ticks)
last_at=""
while :; do
    kill -0 "$program_pid" 2>/dev/null || {
        echo "measure-memory: the program ended early" >&2
        cat "$work/stderr" >&2
        exit 1
    }
    now=$EPOCHREALTIME
    rss=$(status_kb VmRSS)
    ticks=$(cpu_ticks)
    elapsed=$(awk -v a="$start" -v b="$now" 'BEGIN { printf "%.1f", b - a }')
    cpu=$(awk -v t="$((ticks - last_ticks))" -v hz="$ticks_per_second" -v a="$last_at" -v b="$now" \
        'BEGIN { if (a != "" && b > a) printf "%.0f", 100 * t / hz / (b - a); else print "-" }')
    last_ticks=$ticks
    last_at=$now
    echo "$elapsed $rss" >>"$samples"
    printf '%8s %12s %6s\n' "$elapsed" "$rss" "$cpu"
    next_at=$(awk -v t="$next_at" -v i="$interval" 'BEGIN { printf "%.6f", t + i }')
    awk -v t="$next_at" -v e="$end" 'BEGIN { exit !(t > e + 0.001) }' && break
    delay=$(awk -v t="$next_at" -v n="$EPOCHREALTIME" 'BEGIN { d = t - n; printf "%.3f", (d > 0 ? d : 0) }')
    sleep "$delay"
done
hwm=$(status_kb VmHWM)

# Growth two ways: last minus first over the time between them, and the
# slope of a least-squares line through every sample (less swayed by where
# the first and last samples happen to fall).
awk -v hwm="$hwm" '
    { t[NR] = $1; r[NR] = $2; if ($2 > peak) peak = $2 }
    END {
        n = NR
        for (i = 1; i <= n; ++i) { st += t[i]; sr += r[i] }
        mt = st / n; mr = sr / n
        for (i = 1; i <= n; ++i) { num += (t[i] - mt) * (r[i] - mr); den += (t[i] - mt) ^ 2 }
        span = t[n] - t[1]
        printf "samples %d over %.0f s\n", n, span
        printf "VmRSS first %d KiB, last %d KiB, peak %d KiB; VmHWM at the end %d KiB\n",
            r[1], r[n], peak, hwm
        if (span > 0)
            printf "growth per minute: %+.1f KiB (last - first), %+.1f KiB (least squares)\n",
                60 * (r[n] - r[1]) / span, (den > 0 ? 60 * num / den : 0)
    }' "$samples"
