#!/bin/sh
# Draws the program icon: a shaded sphere of coloured tiles with one tile
# flying off, on a transparent ground, in 32 x 32 and 16 x 16 pictures of at
# most 16 colours. Needs ImageMagick 6. Writes icon-32.png and icon-16.png
# next to this script (or into the folder given).
set -eu
out="${1:-$(dirname "$0")}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Drawn at 128 x 128 and scaled down, so the small pictures stay smooth.
convert -size 128x128 xc:none \
    -fill '#3060d0' -draw 'circle 64,64 64,14' \
    -fill '#e0a030' -draw 'path "M 64,14 A 50,50 0 0,1 114,64 L 64,64 Z"' \
    -fill '#d04040' -draw 'path "M 114,64 A 50,50 0 0,1 64,114 L 64,64 Z"' \
    -fill '#40a040' -draw 'path "M 64,114 A 50,50 0 0,1 14,64 L 64,64 Z"' \
    "$work/base.png"

# Shade it into a sphere: light from the upper left, dark at the rim.
convert -size 128x128 radial-gradient:'#ffffff-#505050' -distort SRT '1.3 -12,-12' \
    "$work/light.png"
convert "$work/base.png" "$work/light.png" -compose multiply -composite \
    "$work/base.png" -compose copy_opacity -composite "$work/shaded.png"

# Seams between the tiles: three rings and four meridians.
convert "$work/shaded.png" -fill none -stroke '#101828' -strokewidth 2 \
    -draw 'ellipse 64,64 50,16 0,360' -draw 'ellipse 64,64 50,38 0,360' \
    -draw 'line 64,14 64,114' -draw 'ellipse 64,64 22,50 0,360' \
    -draw 'line 14,64 114,64' \
    -stroke '#101828' -strokewidth 3 -fill '#f0c040' \
    -draw 'polygon 96,4 124,10 118,36 90,30' \
    "$work/sphere.png"

for size in 32 16; do
    convert "$work/sphere.png" -filter Lanczos -resize "${size}x${size}" \
        -channel A -threshold 50% +channel \
        -dither None -colors 15 -define png:color-type=3 -strip \
        "$out/icon-$size.png"
done
