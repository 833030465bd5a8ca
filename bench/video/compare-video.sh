#!/usr/bin/env bash
# Times the two ways to a video of the demo, side by side in one run, at each
# size asked for: the way without --video (zenthar-frames writes PNG files,
# then the ffmpeg program encodes them to H.264 in yuv420p with its defaults)
# against zenthar-frames --video straight to .mp4. Prints the seconds of each
# step, frames per second and the ratio, and checks both videos' frame count
# with ffprobe. Not a test; run by hand:
#
#   bench/video/compare-video.sh [-f FRAMES] [-r RUNS] [PROGRAM] [SIZE]...
#
# FRAMES defaults to 1-2142 (a whole cycle), RUNS to 1 (runs alternate between
# the two ways), PROGRAM to build/tools/frames/zenthar-frames, SIZE to
# 640x480 and 1920x1080. Needs ffmpeg and ffprobe.
set -euo pipefail

usage() {
    echo "usage: compare-video.sh [-f FRAMES] [-r RUNS] [PROGRAM] [SIZE]..." >&2
    exit 2
}
last=2142
runs=1
while getopts "f:r:" option; do
    case "$option" in
    f) last="${OPTARG#1-}" ;;
    r) runs="$OPTARG" ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[[ "$last" =~ ^[1-9][0-9]*$ ]] || { echo "compare-video: FRAMES must be 1-N" >&2; exit 2; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
program="$(dirname "$0")/../../build/tools/frames/zenthar-frames"
if [ $# -gt 0 ] && [[ ! "$1" =~ ^[0-9]+x[0-9]+$ ]]; then
    program="$1"
    shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 1920x1080)
[ -x "$program" ] || { echo "compare-video: no program at $program (build it first)" >&2; exit 1; }
for tool in ffmpeg ffprobe; do
    command -v "$tool" >/dev/null || { echo "compare-video: $tool is missing (apt-get install ffmpeg)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
frames_in() {
    ffprobe -v error -count_frames -select_streams v:0 \
        -show_entries stream=nb_read_frames -of csv=p=0 "$1"
}

echo "frames 1-$last, $runs run(s) per way, $(nproc) processor(s), $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "ffmpeg: $(ffmpeg -version | head -n 1)"
printf '%-10s %-4s %9s %9s %9s %9s %10s %11s\n' size run png-s ffmpeg-s total-s video-s ratio video-fps
pad=$((${#last} > 4 ? ${#last} : 4))
for size in "${sizes[@]}"; do
    for run in $(seq "$runs"); do
        rm -rf "$work/png" "$work"/*.mp4
        mkdir "$work/png"
        t0=$(now)
        "$program" --frames "1-$last" --size "$size" --output "$work/png"
        t1=$(now)
        # The names are padded to the last frame's digits, at least four; the
        # encoder settings are --video's own, so that only the ways differ.
        ffmpeg -v error -nostdin -framerate 20 -i "$work/png/frame-%0${pad}d.png" \
            -c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p "$work/png.mp4"
        t2=$(now)
        rm -rf "$work/png"
        t3=$(now)
        "$program" --frames "1-$last" --size "$size" --video "$work/video.mp4" --quiet
        t4=$(now)
        total=$(seconds "$t0" "$t2")
        video=$(seconds "$t3" "$t4")
        printf '%-10s %-4s %9s %9s %9s %9s %9sx %11s\n' "$size" "$run" "$(seconds "$t0" "$t1")" \
            "$(seconds "$t1" "$t2")" "$total" "$video" \
            "$(awk -v a="$total" -v b="$video" 'BEGIN { printf "%.1f", a / b }')" \
            "$(awk -v n="$last" -v s="$video" 'BEGIN { printf "%.1f", n / s }')"
        for file in png.mp4 video.mp4; do
            count=$(frames_in "$work/$file")
            [ "$count" = "$last" ] ||
                { echo "compare-video: $file holds $count frames, not $last" >&2; exit 1; }
        done
        echo "           sizes: png route $(stat -c %s "$work/png.mp4") bytes, --video $(stat -c %s "$work/video.mp4") bytes"
    done
done
