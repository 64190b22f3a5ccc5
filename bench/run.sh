#!/bin/sh
# Benchmark: times the programs against cat of the same bytes and against
# general image tools doing the same jobs, in one run, prints the medians and
# the ratios, and writes them to BUILD-DIR/bench/RESULTS.md. BUILD-DIR must hold
# the benchmark's meter, built with the CMake option WEFT_BENCH; `make bench`
# installs what is missing (tools/install_dependencies.sh bench), builds and
# runs this. The general tools that are not installed are left out.
# Usage: bench/run.sh [BUILD-DIR]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -x "$build/measure" ]; then
    echo "bench: no $build/measure: configure $build with -DWEFT_BENCH=ON, or run make bench" >&2
    exit 1
fi
exec python3 bench/bench.py "$build"
