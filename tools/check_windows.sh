#!/bin/sh
# The Windows build, checked under Wine (CI runs it; `make check-windows`
# too):
#
#  1. builds the third-party libraries (tools/third_party.sh mingw, once per
#     build directory), the programs, the Windows package and the unit tests
#     that need no POSIX for Windows (cmake/mingw-w64.cmake), and runs those
#     tests;
#  2. builds the end-to-end tests for Linux, aimed at wrapper scripts that
#     run the Windows programs under Wine, and runs them, less those that
#     cannot hold there (listed below with the reason);
#  3. converts the bundled samples into every format, tiles them, and
#     renders the pages to PDF and PNG, with the Linux programs and with the
#     Windows ones, and compares what both wrote: TIFF and PBM byte for
#     byte, Group 4 TIFF, PNG files and PNG sheets dot for dot with the same
#     resolution, the page files with the clock masked, the PDFs as the
#     dots pdftoppm makes of them, weftinfo's JSON byte for byte;
#  4. gives the Windows programs files and lists named in Greek and Chinese
#     (and a list in the ANSI code page), and compares with Linux;
#  5. checks the package's contents.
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
programs="weftconv wefttile weftrender weftinfo"

# The end-to-end, fault, list and batch-form tests run under Wine. Left out:
# the terminal tests (ConverterOnTerminal, CombinerTerminal), which steer the
# programs through a pseudo-terminal, and the interrupt tests, which send
# POSIX signals (InterruptAtRandomMoments, OutputsWholeOrAbsent, which also
# runs the renderer); the mended-fault tests (MendedFaults), which make files
# whose names differ only in case, one file on Windows, and steer terminals;
# and these, each for its reason:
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
LIST
)
included_tests='ConverterEndToEnd.*:CombinerRun.*:ConverterFaults.*:CombinerFaults.*:ConverterFormats.*:ConverterBatch.*:CombinerBatch.*:RendererEndToEnd.*:*TiledPages.*'

export WINEDEBUG=-all
# No prompt to install Wine's .NET and HTML engines: no program needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/wine"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT

echo "== Third-party libraries"
tools/third_party.sh mingw "$windows_build/third-party"

echo "== Windows build: programs, package, unit tests"
# shellcheck disable=SC2086  # CMAKE_FLAGS: options, one a word
cmake -S . -B "$windows_build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DWEFT_THIRD_PARTY="$windows_build/third-party" -DWEFT_TESTS=ON $CMAKE_FLAGS
cmake --build "$windows_build" -j 2 --target windows_zip weft_unit_tests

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
for program in $programs; do
    printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$package/$program.exe" >"$wrappers/$program"
    chmod +x "$wrappers/$program"
done
# shellcheck disable=SC2086
cmake -S . -B "$linux_build" -DWEFT_TESTS=ON \
    -DWEFT_TEST_WEFTCONV="$wrappers/weftconv" -DWEFT_TEST_WEFTTILE="$wrappers/wefttile" \
    -DWEFT_TEST_WEFTRENDER="$wrappers/weftrender" $CMAKE_FLAGS
cmake --build "$linux_build" -j 2 --target weft_tests $programs make_raster
"$linux_build/weft_tests" --gtest_brief=1 --gtest_filter="$included_tests-$excluded_tests"

echo "== Samples: Linux and Windows outputs compared"
# on SYSTEM PROGRAM ARG...: runs SYSTEM's PROGRAM (linux or windows, the
# latter under Wine) with the arguments.
on() {
    on_system=$1
    on_program=$2
    shift 2
    if [ "$on_system" = windows ]; then
        wine "$package/$on_program.exe" "$@"
    else
        "$linux_build/$on_program" "$@"
    fi
}

# Each system works in a copy of the samples, so that their reports name the
# same files. Both render the same page files, made here by the Linux
# wefttile: a page's title holds the time it was made.
mkdir -p "$scratch/pages"
cp -R samples "$scratch/pages/"
(
    cd "$scratch/pages"
    "$linux_build/wefttile" samples/tile.lst SAMPLES
    "$linux_build/wefttile" -o BATCH.HPC samples/tile*.hp1
) >/dev/null
for system in linux windows; do
    mkdir -p "$scratch/$system/out/pbm" "$scratch/$system/out/g4" "$scratch/$system/out/png" \
        "$scratch/$system/out/pages"
    cp -R samples "$scratch/$system/"
    (
        cd "$scratch/$system"
        on $system weftconv samples/mixed.lst out
        on $system wefttile samples/tile.lst out/samples
        for format in pbm g4 png; do
            on $system weftconv -v -f $format -o out/$format samples/*.hp[123]
        done
        on $system wefttile -v -o out/BATCH.HPC samples/tile*.hp1
        on $system weftrender -v -o out/pages/SAMPLES.pdf ../pages/SAMPLES.HPC
        on $system weftrender -v -o out/pages/BATCH.pdf ../pages/BATCH.HPC
        on $system weftrender -v -r 100 -o out/pages/SAMPLES.png ../pages/SAMPLES.HPC
        on $system weftrender -v -r 300 -o out/pages/BATCH.png ../pages/BATCH.HPC
        on $system weftinfo --json samples/*.hp[123] ../pages/SAMPLES.HPC \
            >out/info.json
    ) >"$scratch/$system.txt" 2>&1
done
cmp "$scratch/linux.txt" "$scratch/windows.txt"
# png_resolution FILE: the bytes of FILE's pHYs chunk, in hexadecimal.
png_resolution() {
    od -An -tx1 -v "$1" | tr -d ' \n' | grep -o '70485973.\{18\}'
}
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
        ./g4/*)
            # Group 4 TIFF and PNG are written by libtiff and libpng, whose
            # versions may differ between the systems: compared as their
            # dots and their resolution (and so are the PNG sheets).
            tifftopnm "$scratch/linux/out/$file" >"$scratch/linux.pnm" 2>/dev/null
            tifftopnm "$scratch/windows/out/$file" >"$scratch/windows.pnm" 2>/dev/null
            cmp "$scratch/linux.pnm" "$scratch/windows.pnm"
            [ "$(tiffinfo "$scratch/linux/out/$file" | grep Resolution)" = \
                "$(tiffinfo "$scratch/windows/out/$file" | grep Resolution)" ]
            ;;
        ./png/* | ./pages/*.png)
            pngtopnm "$scratch/linux/out/$file" >"$scratch/linux.pnm"
            pngtopnm "$scratch/windows/out/$file" >"$scratch/windows.pnm"
            cmp "$scratch/linux.pnm" "$scratch/windows.pnm"
            [ "$(png_resolution "$scratch/linux/out/$file")" = \
                "$(png_resolution "$scratch/windows/out/$file")" ]
            ;;
        *.pdf)
            # A PDF holds the time it was made: compared as the dots of its
            # pages.
            for system in linux windows; do
                rm -rf "$scratch/$system.dots" && mkdir "$scratch/$system.dots"
                pdftoppm -r 150 -mono "$scratch/$system/out/$file" "$scratch/$system.dots/page"
            done
            [ -n "$(ls "$scratch/linux.dots")" ]
            diff -r "$scratch/linux.dots" "$scratch/windows.dots"
            ;;
        *) cmp "$scratch/linux/out/$file" "$scratch/windows/out/$file" ;;
    esac
    compared=$((compared + 1))
done
[ "$(cd "$scratch/windows/out" && find . -type f | wc -l)" -eq "$compared" ]
echo "$compared files the same"

echo "== Names in Greek and Chinese"
# The same names given to both systems' programs, on the command line, in a
# UTF-8 list (to both forms of list), and as a wildcard that the Windows
# programs expand themselves;
# their reports and the files they write are compared. A list in Windows'
# ANSI code page (1252 in Wine's default locale: E9 is e acute) is read as
# such on Windows alone.
greek=$(printf '\316\243\317\207\316\255\316\264\316\271\316\277')     # Σχέδιο
chinese=$(printf '\345\233\276\347\272\270')                             # 图纸
page=$(printf '\316\243\316\265\316\273\316\257\316\264\316\261')       # Σελίδα
for system in linux windows; do
    mkdir -p "$scratch/names-$system/out"
    (
        cd "$scratch/names-$system"
        cp "$root/samples/tile01.hp1" "$greek.HP1"
        cp "$root/samples/tile02.hp1" "$chinese.hp1"
        printf '%s\r\n' "$greek.HP1" "$chinese.hp1" >names.lst
        on $system weftconv -v -o out "$greek.HP1"
        on $system weftconv -v -f png -o out names.lst
        if [ $system = windows ]; then
            on windows weftconv -v -f pbm -o out "$greek*.HP1"
        else
            on linux weftconv -v -f pbm -o out "$greek"*.HP1
        fi
        on $system wefttile names.lst "out/$page"
        on $system wefttile -v -o "out/$chinese.HPC" "$greek.HP1" "$chinese.hp1"
        cp ../pages/SAMPLES.HPC "$page.HPC"
        on $system weftrender -v -r 100 -o "out/$page.png" "$page.HPC"
    ) >"$scratch/names-$system.txt" 2>&1
done
cmp "$scratch/names-linux.txt" "$scratch/names-windows.txt"
names=$(cd "$scratch/names-linux/out" && ls)
[ "$names" = "$(cd "$scratch/names-windows/out" && ls)" ]
[ "$(echo "$names" | wc -l)" -eq 7 ]
for file in $names; do
    case $file in
        *.HPC)
            for system in linux windows; do
                sed 's|[0-9][0-9]:[0-9][0-9]:[0-9][0-9]  *[0-9][0-9]/[0-9][0-9]/[0-9][0-9]|CLOCK|g' \
                    "$scratch/names-$system/out/$file" >"$scratch/$system.masked"
            done
            cmp "$scratch/linux.masked" "$scratch/windows.masked"
            ;;
        *) cmp "$scratch/names-linux/out/$file" "$scratch/names-windows/out/$file" ;;
    esac
done
(
    cd "$scratch/names-windows"
    cafe=$(printf 'Caf\303\251')
    cp "$root/samples/tile03.hp1" "$cafe.hp1"
    printf 'Caf\351.hp1\r\n' >ansi.lst
    wine "$package/weftconv.exe" -o out ansi.lst
    [ -f "out/$cafe.tf1" ]
)
echo "$(echo "$names" | wc -l) files the same, and the ANSI list read"

echo "== Package"
listing=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
expected=""
for file in / /LiberationMono-LICENSE.txt /LiberationMono-Regular.ttf /README-Windows.txt \
    /README.md /licenses/ /licenses/cairo.txt /licenses/freetype.txt /licenses/libpng.txt \
    /licenses/pixman.txt /licenses/tiff.txt /licenses/zlib.txt /weftconv.exe \
    /weftinfo.exe /weftrender.exe /wefttile.exe; do
    expected="${expected}weft-$version-win64$file "
done
[ "$listing" = "$expected" ] || { echo "unexpected package contents: $listing" >&2; exit 1; }
echo "Windows checks passed"
