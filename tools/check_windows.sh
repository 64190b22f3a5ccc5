#!/bin/sh
# The Windows build, checked under Wine (CI runs it; `make check-windows`
# too):
#
#  1. builds the programs, the Windows package and the unit tests that need
#     no POSIX for Windows (cmake/mingw-w64.cmake), and runs those tests;
#  2. builds the end-to-end tests for Linux, aimed at wrapper scripts that
#     run the Windows programs under Wine, and runs them, less those that
#     cannot hold there (listed below with the reason);
#  3. converts and tiles the bundled samples with the Linux programs and
#     with the Windows ones, and compares what both wrote, byte for byte;
#  4. checks the package and that the formats left out say so.
#
# Wine runs headless from a fresh prefix in a temporary directory, its
# server kept up for the whole check and ended at its end.
#
# The programs checked are those of the package, as a user unpacks them.
#
# Usage: tools/check_windows.sh [WINDOWS-BUILD [LINUX-BUILD]]
#   (defaults build-win and build-wine; CMAKE_FLAGS are passed to both)
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
windows_build=${1:-build-win}
linux_build=${2:-build-wine}
# absolute PATH: PATH, made absolute from the source tree.
absolute() {
    case $1 in
        /*) echo "$1" ;;
        *) echo "$root/$1" ;;
    esac
}
windows_build=$(absolute "$windows_build")
linux_build=$(absolute "$linux_build")
version=$(sed -n 's/^project(weft VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# The end-to-end, fault, list and batch-form tests run under Wine. Left out:
# the terminal tests (ConverterOnTerminal, CombinerTerminal), which steer the
# programs through a pseudo-terminal, and the interrupt tests, which send
# POSIX signals (InterruptAtRandomMoments, OutputsWholeOrAbsent, which also
# runs the renderer); the mended-fault tests (MendedFaults), which make files whose
# names differ only in case, one file on Windows, and steer terminals; the
# renderer's tests, whose program the Windows build leaves out; and these,
# each for its reason:
excluded_tests=$(
    sed -e 's/#.*//' -e '/^ *$/d' <<'LIST' | tr -d ' ' | paste -sd: -
# Windows drops blanks and dots at the end of a file name: the list entry
# "a.hp1 " opens a.hp1.
ConverterEndToEnd.ListFileRules
# The messages hold the current directory as the system gives it
# (Z:\tmp\... under Wine); and an output on /dev/full.
ConverterEndToEnd.MessagesAndExitStatuses
# Outputs on /dev/full, and POSIX file size limits.
CombinerRun.ReportsAPageFileThatCannotBeWritten
ConverterBatch.AFailedWriteLeavesNoPartialTiff
*.ReportsAFullOutputDevice
# A small file system mounted for the run; Wine's C library then reports the
# full disk as another error.
*.ReportsAFullFileSystem
# File modes, and a switch to another user, whom Wine refuses this prefix.
*.FilesItMayNotReadOrWrite
# FIFOs, and files removed while the program reads them.
*.RasterFilesThatAreNotPlainFiles
# A page file that is a symbolic link to a raster file: Wine shows a POSIX
# symbolic link as the file it points to, where Windows shows its own links.
CombinerFaults.OutputNamesItMustNotTake
# Group 4 TIFF and PNG, which the Windows build leaves out (checked below).
ConverterFormats.EveryFormatHoldsThePictureDotForDot
ConverterFormats.PngIsOneBitGrayWithTheResolution
ConverterFormats.GroupFourTiffIsCompleteForTiffinfo
LIST
)
included_tests='ConverterEndToEnd.*:CombinerRun.*:ConverterFaults.*:CombinerFaults.*:ConverterFormats.*:ConverterBatch.*:CombinerBatch.*'

export WINEDEBUG=-all
# No prompt to install Wine's .NET and HTML engines: no program needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/wine"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT

echo "== Windows build: programs, package, unit tests"
# shellcheck disable=SC2086  # CMAKE_FLAGS: options, one a word
cmake -S . -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DWEFT_TESTS=ON $CMAKE_FLAGS
cmake --build "$windows_build" -j 2 --target weftconv wefttile windows_zip weft_unit_tests

echo "== Wine prefix"
# The server is started first, to stay up until the end; Wine's own
# services start with the prefix and live as long as the server: started
# here with no output to hold open, they keep no test's pipe open.
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1

# The programs checked from here on are the package's.
zip="$windows_build/weft-$version-win64.zip"
(cd "$scratch" && cmake -E tar xf "$zip")
package="$scratch/weft-$version-win64"

echo "== Unit tests under Wine"
wine "$windows_build/weft_unit_tests.exe"

echo "== End-to-end tests of the Windows programs under Wine"
wrappers="$linux_build/wine-programs"
mkdir -p "$wrappers"
for program in weftconv wefttile; do
    printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$package/$program.exe" >"$wrappers/$program"
    chmod +x "$wrappers/$program"
done
# shellcheck disable=SC2086
cmake -S . -B "$linux_build" -DWEFT_TESTS=ON \
    -DWEFT_TEST_WEFTCONV="$wrappers/weftconv" -DWEFT_TEST_WEFTTILE="$wrappers/wefttile" \
    $CMAKE_FLAGS
cmake --build "$linux_build" -j 2 --target weft_tests weftconv wefttile make_raster
"$linux_build/weft_tests" --gtest_brief=1 --gtest_filter="$included_tests-$excluded_tests"

echo "== Samples: Linux and Windows outputs compared"
# Each system works in a copy of the samples, so that their reports name the
# same files.
for system in linux windows; do
    mkdir -p "$scratch/$system/out/pbm"
    cp -R samples "$scratch/$system/"
    (
        cd "$scratch/$system"
        run=""
        build="$linux_build"
        suffix=""
        if [ $system = windows ]; then
            run=wine
            build="$package"
            suffix=.exe
        fi
        $run "$build/weftconv$suffix" samples/mixed.lst out
        $run "$build/wefttile$suffix" samples/tile.lst out/samples
        $run "$build/weftconv$suffix" -v -f pbm -o out/pbm samples/*.hp[123]
        $run "$build/wefttile$suffix" -v -o out/BATCH.HPC samples/tile*.hp1
    ) >"$scratch/$system.txt" 2>&1
done
cmp "$scratch/linux.txt" "$scratch/windows.txt"
compared=0
for file in $(cd "$scratch/linux/out" && find . -type f | sort); do
    case $file in
        *.HPC)
            # The page titles' time and date (bytes 29 to 46 of each page)
            # differ: compared with the clock masked.
            for system in linux windows; do
                sed 's|[0-9][0-9]:[0-9][0-9]:[0-9][0-9]  *[0-9][0-9]/[0-9][0-9]/[0-9][0-9]|CLOCK|g' \
                    "$scratch/$system/out/$file" >"$scratch/$system.masked"
            done
            cmp "$scratch/linux.masked" "$scratch/windows.masked"
            ;;
        *) cmp "$scratch/linux/out/$file" "$scratch/windows/out/$file" ;;
    esac
    compared=$((compared + 1))
done
[ "$(cd "$scratch/windows/out" && find . -type f | wc -l)" -eq "$compared" ]
echo "$compared files the same"

echo "== Package and left-out parts"
listing=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
expected="weft-$version-win64/ weft-$version-win64/README-Windows.txt weft-$version-win64/README.md weft-$version-win64/weftconv.exe weft-$version-win64/wefttile.exe "
[ "$listing" = "$expected" ] || { echo "unexpected package contents: $listing" >&2; exit 1; }
# The renderer needs Cairo: no target of the Windows build.
if cmake --build "$windows_build" --target help | grep -q weftrender; then
    echo "weftrender is built for Windows" >&2
    exit 1
fi
for format in g4 png; do
    status=0
    message=$(wine "$package/weftconv.exe" -f "$format" -o "$scratch" samples/tile01.hp1 2>&1) ||
        status=$?
    if [ "$status" -ne 2 ] ||
        [ "${message%%
*}" != "weftconv: format '$format' is not built into this weftconv" ]; then
        echo "weftconv -f $format: status $status: $message" >&2
        exit 1
    fi
done
echo "Windows checks passed"
