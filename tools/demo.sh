#!/bin/sh
# Runs both programs on the bundled samples: converts the fifteen raster files
# of samples/mixed.lst into TIFF files in out/, and tiles the fifteen of
# samples/tile.lst onto one printer page, out/SAMPLES.HPC.
set -e
build=${1:-build}
cd "$(dirname "$0")/.."
mkdir -p out

"$build/weftconv" samples/mixed.lst out
"$build/wefttile" samples/tile.lst out/samples

echo
echo "The demo wrote into out/:"
ls -l out
