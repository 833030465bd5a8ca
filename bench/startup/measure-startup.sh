#!/usr/bin/env bash
# Measures the desktop program under a private Xvfb: the time from starting
# the process to its first paint, then, while it animates in a 640 x 480
# window, its CPU use and frame rate. Not a test; run by hand:
#
#   bench/startup/measure-startup.sh [program] [runs] [seconds]
#
# program defaults to build/shell/zenthar, runs to 5, seconds (of animation
# measured per run) to 10. Needs Xvfb and bash 5 (for EPOCHREALTIME).
# OpenGL is Mesa's software renderer, as in the GUI tests.
set -euo pipefail

program="${1:-$(dirname "$0")/../../build/shell/zenthar}"
runs="${2:-5}"
seconds="${3:-10}"
[ -x "$program" ] || { echo "measure-startup: no program at $program (build it first)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The program sizes its window to two thirds of the screen: a 960 x 720
# screen gives the 640 x 480 window.
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 960x720x24 >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "measure-startup: Xvfb did not start" >&2; exit 1; }
display=":$(cat "$work/display")"
mkdir -m 700 "$work/runtime"

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

printf '%-4s %14s %12s %12s\n' run "first paint ms" "CPU %" "frames/s"
startups=()
cpus=()
fpss=()
for run in $(seq "$runs"); do
    log="$work/trace-$run"
    fifo="$work/fifo-$run"
    mkfifo "$fifo"
    : >"$log"
    # Every trace line, stamped on arrival.
    (while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done <"$fifo" >"$log") &
    stamper=$!

    start=$EPOCHREALTIME
    DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 XDG_RUNTIME_DIR="$work/runtime" \
        QT_LOGGING_RULES="zenthar.view.debug=true" "$program" 2>"$fifo" >/dev/null &
    pid=$!

    first=""
    for _ in $(seq 600); do
        first=$(awk '/OnPaint/ { print $1; exit }' "$log")
        [ -n "$first" ] && break
        sleep 0.01
    done
    [ -n "$first" ] || { echo "measure-startup: no paint within 6 s" >&2; kill "$pid"; exit 1; }

    # Let start-up work settle, then measure a stretch of steady animation.
    sleep 1
    paints_before=$(grep -c OnPaint "$log" || true)
    ticks_before=$(cpu_ticks "$pid")
    t0=$EPOCHREALTIME
    sleep "$seconds"
    ticks_after=$(cpu_ticks "$pid")
    t1=$EPOCHREALTIME
    paints_after=$(grep -c OnPaint "$log" || true)

    kill "$pid"
    wait "$pid" 2>/dev/null || true
    wait "$stamper" 2>/dev/null || true

    startup=$(awk -v a="$start" -v b="$first" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
    cpu=$(awk -v t="$((ticks_after - ticks_before))" -v hz="$ticks_per_second" -v a="$t0" -v b="$t1" \
        'BEGIN { printf "%.1f", 100 * t / hz / (b - a) }')
    fps=$(awk -v n="$((paints_after - paints_before))" -v a="$t0" -v b="$t1" \
        'BEGIN { printf "%.1f", n / (b - a) }')
    printf '%-4s %14s %12s %12s\n' "$run" "$startup" "$cpu" "$fps"
    startups+=("$startup")
    cpus+=("$cpu")
    fpss+=("$fps")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-4s %14s %12s %12s\n' median "$(median "${startups[@]}")" "$(median "${cpus[@]}")" \
    "$(median "${fpss[@]}")"
