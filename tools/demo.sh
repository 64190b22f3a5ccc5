#!/bin/sh
# Runs the programs on the bundled samples: converts the fifteen raster files
# of samples/mixed.lst into TIFF files in out/, tiles the fifteen of
# samples/tile.lst onto one printer page, out/SAMPLES.HPC, and renders that
# page to out/SAMPLES.pdf and out/SAMPLES.png.
set -e
build=${1:-build}
cd "$(dirname "$0")/.."
mkdir -p out

"$build/weftconv" samples/mixed.lst out
"$build/wefttile" samples/tile.lst out/samples
"$build/weftrender" -v out/SAMPLES.HPC
"$build/weftrender" -v -o out/SAMPLES.png out/SAMPLES.HPC

echo
echo "The demo wrote into out/:"
ls -l out
