#!/bin/sh
# Renders the scalable icon into the PNG sizes of the hicolor theme, next to
# it in hicolor/<N>x<N>/apps. Needs rsvg-convert (package librsvg2-bin). The
# program's own 16-colour pictures come from the same drawing through
# shell/resources/icons/make-icons.sh.
set -eu
here=$(dirname "$0")
name=io.github.zenthar.Zenthar
svg="$here/hicolor/scalable/apps/$name.svg"
for size in 16 32 48 64 128 256; do
    mkdir -p "$here/hicolor/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" --output \
        "$here/hicolor/${size}x${size}/apps/$name.png" "$svg"
done
