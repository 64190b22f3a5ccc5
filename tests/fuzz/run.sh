#!/bin/sh
# Builds the fuzz targets (every tests/fuzz/*_fuzz.cpp) with clang, libFuzzer
# and AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/, then
# runs each for SECONDS on a copy of its seed corpus, JOBS targets at a time
# (default 1).
#
#   tests/fuzz/run.sh SECONDS [JOBS]
#
# The committed corpus in tests/fuzz/corpus/ never grows: what a run adds
# stays in build-fuzz/fuzz-runs/<target>/corpus/. Prints per target the
# executions, the seconds run, the corpus size before and after, and the
# findings; exits 1 when any target found anything, with the inputs that
# show it kept in build-fuzz/fuzz-runs/<target>/findings/ (run the target on
# one of them to see it again). CMAKE_FLAGS adds options to the CMake call.
# The tests are left out of this build: it needs clang and its libFuzzer
# runtime, not GoogleTest.
set -eu
cd "$(dirname "$0")/../.."

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: tests/fuzz/run.sh SECONDS [JOBS]" >&2
    exit 2
fi
seconds=$1
jobs=${2:-1}
build="build-fuzz"
runs=$build/fuzz-runs

targets=""
for source in tests/fuzz/*_fuzz.cpp; do
    targets="$targets $(basename "$source" .cpp)"
done

# shellcheck disable=SC2086  # CMAKE_FLAGS and the targets are word lists
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DWEFT_FUZZ=ON -DWEFT_TESTS=OFF ${CMAKE_FLAGS:-} >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j 2 --target $targets

# count_files DIRECTORY: prints how many files DIRECTORY holds.
count_files() {
    find "$1" -type f | wc -l
}

# run_target NAME: runs one target in the background of this shell; its
# output goes to its log.
run_target() {
    dir=$runs/$1
    rm -rf "$dir"
    mkdir -p "$dir/corpus" "$dir/findings"
    seeds=tests/fuzz/corpus/${1%_fuzz}
    if [ -d "$seeds" ]; then
        cp "$seeds"/* "$dir/corpus/" 2>/dev/null || true
    fi
    count_files "$dir/corpus" >"$dir/seeds"
    date +%s >"$dir/start"
    # A failed check or sanitizer report stops the target; a single input
    # that takes 10 seconds counts as a finding too.
    (
        status=0
        UBSAN_OPTIONS=print_stacktrace=1 "$build/$1" -max_total_time="$seconds" -timeout=10 \
            -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" \
            >"$dir/log" 2>&1 || status=$?
        echo "$status" >"$dir/status"
        date +%s >"$dir/end"
    ) &
}

# Every target runs equally long, so running them in rounds of JOBS loses
# nothing against a queue.
running=0
for target in $targets; do
    run_target "$target"
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait

failed=0
printf '\n%-20s %12s %8s %16s %9s\n' target executions seconds corpus findings
for target in $targets; do
    dir=$runs/$target
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
    findings=$(count_files "$dir/findings")
    status=$(cat "$dir/status")
    if [ "$status" != 0 ] && [ "$findings" = 0 ]; then
        findings="failed"
    fi
    printf '%-20s %12s %8s %16s %9s\n' "$target" "${executions:-?}" \
        $(($(cat "$dir/end") - $(cat "$dir/start"))) \
        "$(cat "$dir/seeds") -> $(count_files "$dir/corpus")" "$findings"
    if [ "$status" != 0 ] || [ "$findings" != 0 ]; then
        failed=1
    fi
done
if [ "$failed" != 0 ]; then
    for target in $targets; do
        dir=$runs/$target
        if [ "$(cat "$dir/status")" != 0 ]; then
            printf '\n---- %s (exit status %s), from %s/log:\n' "$target" "$(cat "$dir/status")" "$dir"
            grep -v '^#' "$dir/log" | tail -n 40
            ls "$dir/findings"/* 2>/dev/null || true
        fi
    done
    exit 1
fi
echo "fuzzing: no findings"
