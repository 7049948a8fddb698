#!/bin/sh
# Regenerates the PNG, GIF and JPEG fixtures of this folder with ImageMagick,
# so the readers are tested on files another program wrote. The tests hold
# the expected dots; rerun this only to add a file, then review what changed.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# 4 x 3, straight alpha. Row 0 opaque: white, black, red, (254, 254, 254).
# Row 1: transparent black, half-transparent white, half-transparent black,
# almost transparent black (alpha 1). Row 2: white, white, black, white.
cat >"$tmp/rgba.pam" <<PAM
P7
WIDTH 4
HEIGHT 3
DEPTH 4
MAXVAL 255
TUPLTYPE RGB_ALPHA
ENDHDR
PAM
printf '\377\377\377\377\000\000\000\377\377\000\000\377\376\376\376\377' >>"$tmp/rgba.pam"
printf '\000\000\000\000\377\377\377\200\000\000\000\200\000\000\000\001' >>"$tmp/rgba.pam"
printf '\377\377\377\377\377\377\377\377\000\000\000\377\377\377\377\377' >>"$tmp/rgba.pam"
convert "$tmp/rgba.pam" -define png:color-type=6 png32:rgba.png

# The 5 x 10 capital I with serifs (as the BMP fixture), in several forms.
printf 'P1\n5 10\n0 1 1 1 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 0 1 0 0\n0 1 1 1 0\n' >"$tmp/i.pbm"
convert "$tmp/i.pbm" -type grayscale -define png:bit-depth=16 -define png:color-type=0 -interlace PNG png:capital_i_grey16_interlaced.png
convert "$tmp/i.pbm" -type palette png8:capital_i_palette.png
convert "$tmp/i.pbm" gif:capital_i.gif
convert "$tmp/i.pbm" -interlace GIF gif:capital_i_interlaced.gif
# Transparent white: the same dots.
convert "$tmp/i.pbm" -transparent white gif:capital_i_transparent.gif

# Two frames on a 6 x 4 screen; the first is 2 x 2 black at (3, 1).
convert -size 6x4 xc:none \( -size 2x2 xc:black -repage +3+1 \) -delete 0 \
        -set page 6x4+3+1 \( -size 6x4 xc:black -set page 6x4+0+0 \) gif:two_frames.gif

# 16 x 8: the left 8 x 8 block black, the right one white. Flat blocks come
# back exactly, so the dots are known.
convert -size 16x8 xc:white -fill black -draw 'rectangle 0,0 7,7' "$tmp/half.ppm"
convert "$tmp/half.ppm" -type TrueColor -sampling-factor 2x2 -quality 95 jpg:half_baseline.jpg
convert "$tmp/half.ppm" -type TrueColor -quality 95 -interlace JPEG jpg:half_progressive.jpg
convert "$tmp/half.ppm" -quality 95 -colorspace Gray jpg:half_grey.jpg
convert "$tmp/half.ppm" -quality 95 -colorspace CMYK jpg:half_cmyk.jpg
