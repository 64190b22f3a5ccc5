#!/bin/sh
# Benchmark: times both programs against cat of the same bytes and against
# general image tools doing the same jobs, in one run, prints the medians and
# the ratios, and writes them to bench/RESULTS.md.
# Usage: bench/run.sh [BUILD-DIR]
set -e
cd "$(dirname "$0")/.."
bench/install_peers.sh
exec python3 bench/bench.py "${1:-build}"
