#!/bin/sh
# Draws the program icon: the drawing of the installed icon (a shaded sphere
# of coloured tiles with one tile flying off, on a transparent ground) in
# 32 x 32 and 16 x 16 pictures of at most 16 colours. Needs rsvg-convert
# (package librsvg2-bin) and ImageMagick 6. Writes icon-32.png and
# icon-16.png next to this script (or into the folder given).
set -eu
here=$(dirname "$0")
out="${1:-$here}"
svg="$here/../../../data/icons/hicolor/scalable/apps/io.github.zenthar.Zenthar.svg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Drawn at 128 x 128 and scaled down, so the small pictures stay smooth.
rsvg-convert --width 128 --height 128 --output "$work/sphere.png" "$svg"

for size in 32 16; do
    convert "$work/sphere.png" -filter Lanczos -resize "${size}x${size}" \
        -channel A -threshold 50% +channel \
        -dither None -colors 15 -define png:color-type=3 -strip \
        "$out/icon-$size.png"
done
