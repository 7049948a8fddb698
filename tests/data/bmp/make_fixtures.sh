#!/bin/sh
# Regenerates the BMP fixtures of this folder with ImageMagick, so the reader
# is also tested on files another program wrote. The tests hold the expected
# dots; rerun this only to add a file, then review what changed.
set -eu
cd "$(dirname "$0")"

# 3 x 2: white, black, red / green, blue, grey 128.
colours=$(mktemp --suffix=.ppm)
trap 'rm -f "$colours" "$capital" "$wide"' EXIT
printf 'P3\n3 2\n255\n255 255 255  0 0 0  255 0 0\n0 255 0  0 0 255  128 128 128\n' >"$colours"

convert "$colours" -define bmp:subtype=RGB555 bmp:im_555_v5.bmp
convert "$colours" -define bmp:subtype=RGB565 bmp:im_565_v5.bmp
convert "$colours" -type truecolor bmp:im_24_v5.bmp
convert "$colours" -type palette bmp:im_pal4_v5.bmp
convert "$colours" -type palette -compress RLE bmp3:im_rle8.bmp
# Claims bit fields but stores no masks: must be refused, not guessed.
convert "$colours" -define bmp:subtype=RGB555 bmp3:im_555_no_masks.bmp
# A PNG file under a BMP name.
convert "$colours" png:im_png_named.bmp

# The 5 x 10 capital I with serifs, and a 10 x 2 picture lit at (9,0), (0,1).
capital=$(mktemp --suffix=.pbm)
wide=$(mktemp --suffix=.pbm)
printf 'P1\n5 10\n0 1 1 1 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 1 1 1 0\n' >"$capital"
printf 'P1\n10 2\n0 0 0 0 0 0 0 0 0 1\n1 0 0 0 0 0 0 0 0 0\n' >"$wide"
convert "$capital" -type bilevel bmp3:capital_i.bmp
convert "$wide" -type bilevel bmp3:wide_10x2.bmp
