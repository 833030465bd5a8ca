#!/bin/sh
# Draws the message panel's picture and writes it as the 24-bit, bottom-up,
# uncompressed BMP the program embeds (256 x 128, 98358 bytes, pixels at 54).
# Needs ImageMagick 6 and the DejaVu fonts:
#   apt-get install imagemagick fonts-dejavu-core
set -eu
out="${1:-$(dirname "$0")/message.bmp}"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
convert -size 256x128 gradient:'#10206a-#04081c' \
    -fill none -stroke '#f0c040' -strokewidth 3 -draw 'roundrectangle 5,5 250,122 14,14' \
    -stroke none -font "$font" -fill '#f0c040' -pointsize 46 -gravity north -annotate +0+14 'Zenthar' \
    -font "$font" -fill white -pointsize 21 -gravity south -annotate +0+18 'Hello, there!' \
    -type TrueColor -define bmp:format=bmp3 -compress none "BMP3:$out"
size=$(wc -c <"$out")
[ "$size" -eq 98358 ] || { echo "make-message-image: $out is $size bytes, expected 98358" >&2; exit 1; }
