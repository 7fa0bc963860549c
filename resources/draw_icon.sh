#!/usr/bin/env bash
# Draws the application icon, brelk.ico: a grey picture under a blue sky
# with the watched band and its zones in red and a figure walking into it,
# as a 32 x 32 and a 16 x 16 image in 16 colours, and the same two images as
# PNG files for the desktop's application menu; the larger sizes the desktop
# asks for are rendered from brelk.svg, the same design drawn to scale.
# Needs ImageMagick and rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

convert -size 32x32 xc:none +antialias \
    -fill '#808080' -stroke black -draw 'rectangle 1,4 30,27' \
    -fill '#c0c0c0' -stroke none -draw 'rectangle 3,6 28,25' \
    -fill '#000080' -draw 'rectangle 3,6 28,10' \
    -stroke red -fill none -draw 'line 3,12 28,12' -draw 'line 3,20 28,20' \
    -draw 'line 9,12 9,20' -draw 'line 15,12 15,20' -draw 'line 21,12 21,20' \
    -draw 'line 27,12 27,20' \
    -stroke none -fill black -draw 'circle 18,14 18,15' -draw 'rectangle 16,17 20,22' \
    -draw 'rectangle 16,23 17,25' -draw 'rectangle 19,23 20,25' \
    "$work/icon32.png"

convert -size 16x16 xc:none +antialias \
    -fill '#808080' -stroke black -draw 'rectangle 0,2 15,13' \
    -fill '#c0c0c0' -stroke none -draw 'rectangle 1,3 14,12' \
    -fill '#000080' -draw 'rectangle 1,3 14,4' \
    -stroke red -fill none -draw 'line 1,6 14,6' -draw 'line 1,10 14,10' \
    -draw 'line 5,6 5,10' -draw 'line 10,6 10,10' \
    -stroke none -fill black -draw 'rectangle 8,7 8,9' \
    "$work/icon16.png"

convert "$work/icon32.png" "$work/icon16.png" -colors 16 brelk.ico
convert "$work/icon32.png" -colors 16 brelk-32.png
convert "$work/icon16.png" -colors 16 brelk-16.png

for size in 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" brelk.svg --output "brelk-$size.png"
done
