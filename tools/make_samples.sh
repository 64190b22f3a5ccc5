#!/bin/sh
# Writes the bundled sample raster files and list files into samples/.
#
#   tools/make_samples.sh [MAKE_RASTER]
#
# MAKE_RASTER is the make_raster program (default: build/make_raster, relative
# to the repository root). The script builds nothing; it runs from the
# repository root, which is also where the list files' names are relative to.
set -eu

# A program named on the command line is found from where the script was
# started; the default from the repository root.
if [ $# -ge 1 ]; then
    case $1 in
        /*) make_raster=$1 ;;
        *) make_raster=$PWD/$1 ;;
    esac
else
    make_raster=build/make_raster
fi
cd "$(dirname "$0")/.."
if [ ! -x "$make_raster" ]; then
    echo "make_samples.sh: no make_raster program at $make_raster" >&2
    exit 1
fi

# tile NUMBER PATTERN RESOLUTION: a 640 x 480 sample that shows its number.
tile() {
    "$make_raster" --pattern "$2" --size 640x480 --number "$1" --resolution "$3" \
        "samples/tile$1.hp1"
}

tile 01 number 300
tile 02 disc 300
tile 03 stripes 300
tile 04 checker 300
tile 05 rings 75   # two digits, right after the 4-byte separator
tile 06 arrow 300
tile 07 number 300
tile 08 disc 300
tile 09 stripes 300
tile 10 checker 150
tile 11 rings 300
tile 12 arrow 300
tile 13 number 300
tile 14 disc 300
tile 15 stripes 300

"$make_raster" --pattern rings --size 1280x960 samples/wide.hp2
"$make_raster" --pattern checker --size 800x600 samples/poster.hp3
"$make_raster" --pattern stripes --size 600x800 samples/tower.hp3
# 645 is no multiple of 8: the rows keep 80 bytes, and the frame's right
# edge, in the last 5 columns, is dropped.
"$make_raster" --pattern arrow --size 645x300 samples/odd.hp3

: >samples/tile.lst
for n in 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15; do
    echo "samples/tile$n.hp1" >>samples/tile.lst
done

cat >samples/mixed.lst <<'LIST'
samples/tile01.hp1
samples/wide.hp2
samples/tile02.hp1
samples/poster.hp3
samples/tile03.hp1
samples/tower.hp3
samples/tile04.hp1
samples/odd.hp3
samples/tile05.hp1
samples/tile06.hp1
samples/tile07.hp1
samples/tile08.hp1
samples/tile09.hp1
samples/tile10.hp1
samples/tile11.hp1
LIST

echo "make_samples.sh: samples written to samples/"
