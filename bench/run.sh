#!/bin/sh
# Benchmark: times the two programs against reference commands on the same
# data, in one run, and prints the ratios. Usage: bench/run.sh [BUILD-DIR]
set -e
cd "$(dirname "$0")/.."
exec python3 bench/bench.py "${1:-build}"
