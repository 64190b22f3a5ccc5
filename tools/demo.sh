#!/bin/sh
# Runs the programs on the bundled samples: converts the fifteen raster files
# of samples/mixed.lst into TIFF files in out/, tiles the fifteen of
# samples/tile.lst onto one printer page, out/SAMPLES.HPC, renders that
# page to out/SAMPLES.pdf and out/SAMPLES.png, with a thumbnail of it, and
# with the poster into one PDF, out/both.pdf, and converts one sample, the
# poster, into each of weftconv's other formats in out/formats/.
set -e
build=${1:-build}
cd "$(dirname "$0")/.."
mkdir -p out

"$build/weftconv" samples/mixed.lst out
"$build/wefttile" samples/tile.lst out/samples
"$build/weftrender" -v out/SAMPLES.HPC
"$build/weftrender" -v -o out/SAMPLES.png out/SAMPLES.HPC
"$build/weftrender" -v -p 1 -s 256 -o out/SAMPLES-thumbnail.png out/SAMPLES.HPC
"$build/weftrender" -v -o out/both.pdf out/SAMPLES.HPC samples/poster.hp3
mkdir -p out/formats
for format in g4 png pbm; do
    "$build/weftconv" -v -f "$format" -o out/formats samples/poster.hp3
done

echo
echo "The demo wrote into out/:"
ls -l out out/formats
