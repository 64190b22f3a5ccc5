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
# shellcheck disable=SC2086  # a word list
"$(dirname "$0")/../tools/apt_install.sh" $missing ||
    echo "bench: could not install:$missing; comparing with what is here" >&2
