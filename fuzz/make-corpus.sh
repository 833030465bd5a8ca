#!/bin/sh
# Writes the fuzzer's seed corpus into fuzz/corpus: ImageMagick's 24-bit BMPs
# of odd sides (rows that need padding), and hand-made files at the edges of
# what the decoder accepts or refuses. Needs ImageMagick's convert.
set -eu
cd "$(dirname "$0")/corpus"
command -v convert >/dev/null 2>&1 ||
    { echo "make-corpus: needs ImageMagick's convert (apt-get install imagemagick)" >&2; exit 1; }

# Red follows the column, green the row, so every pixel of a row differs.
for sides in 1x1 2x2 3x2 5x3 7x5 13x9; do
    convert -size "$sides" xc:black -channel R -fx 'i/(w-1+(w==1))' \
        -channel G -fx 'j/(h-1+(h==1))' -channel B -fx 0.25 +channel \
        -type truecolor "BMP3:im-$sides.bmp"
done

# Little-endian fields as raw bytes on stdout. The format is the octal
# escapes built by the inner printf.
# shellcheck disable=SC2059
u16() { printf "$(printf '\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
u32() { u16 $(($1 & 65535)); u16 $(($1 >> 16 & 65535)); }
# header SIZE OFFSET WIDTH HEIGHT [PLANES BITS COMPRESSION]
header() {
    printf 'BM'; u32 "$1"; u32 0; u32 "$2"; u32 40; u32 "$3"; u32 "$4"
    u16 "${5:-1}"; u16 "${6:-24}"; u32 "${7:-0}"; u32 0; u32 0; u32 0; u32 0; u32 0
}
# bytes N VALUE: N copies of one byte.
bytes() { i=0; while [ "$i" -lt "$1" ]; do u16 "$2" | head -c 1; i=$((i + 1)); done; }
rows2x2() { bytes 6 17; bytes 2 238; bytes 6 34; bytes 2 238; }

{ header 71 54 2 2; rows2x2; bytes 1 119; } >stray-byte.bmp
{ header 66 54 1 2; bytes 3 17; bytes 3 161; bytes 3 34; bytes 3 178; } >padding-not-from-width.bmp
{ header 62 56 2 1; bytes 2 204; bytes 6 51; } >gap-before-pixels.bmp
# The pixel rows start inside the header, which the decoder allows.
header 54 0 1 1 >pixels-in-header.bmp
{ header 70 54 2 -2; rows2x2; } >top-down.bmp
{ header 70 54 2 2 1 32; rows2x2; } >thirty-two-bits.bmp
{ header 70 54 2 2 1 24 1; rows2x2; } >run-length.bmp
{ header 70 54 3 2; rows2x2; } >rows-too-long.bmp
{ header 70 71 2 2; rows2x2; } >offset-past-end.bmp
