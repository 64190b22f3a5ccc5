#!/bin/sh
# Installs, with apt-get, the general image tools the benchmark compares the
# programs with, when they are missing: netpbm (pamtotiff, and tifftopnm to
# make the PBM inputs), ImageMagick (convert, montage) and GraphicsMagick (gm).
# The benchmark runs without them, comparing with cat alone.
missing=""
command -v pamtotiff >/dev/null 2>&1 || missing="$missing netpbm"
command -v montage >/dev/null 2>&1 || missing="$missing imagemagick"
command -v gm >/dev/null 2>&1 || missing="$missing graphicsmagick"
[ -z "$missing" ] && exit 0

if [ "$(id -u)" = 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "bench: not installed (no root):$missing" >&2
    exit 0
fi
echo "Installing:$missing"
$as_root apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq $missing >/dev/null ||
    echo "bench: could not install:$missing" >&2
