#!/bin/sh
# Installs, with apt-get, what the named make commands need and this machine
# lacks, in one apt-get run for all of them. Each command's list:
#
#   demo    (and build) the programs: a C++ compiler, make and CMake, the
#           libraries of weftconv's compressed TIFF and PNG formats, and
#           weftrender's: Cairo (found with pkg-config), fontconfig and the
#           Liberation fonts
#   test    demo's, GoogleTest, the outside readers the tests decode the
#           programs' files with (libtiff's tools, netpbm and poppler's
#           tools, Python's JSON parser), mandoc, which reads the manuals for
#           their check, and what the desktop's files are checked with:
#           desktop-file-validate (desktop-file-utils), update-mime-database
#           (shared-mime-info), gio (libglib2.0-bin) and file
#   fuzz    demo's, clang, and the libFuzzer runtime of the clang installed
#   bench   demo's, Python for the benchmark script, and the general image
#           tools it compares the programs with: netpbm (pamtotiff, and
#           tifftopnm to make their PBM inputs), ImageMagick and GraphicsMagick,
#           and the font of montage's labels (ImageMagick's default, Helvetica,
#           is URW's Nimbus Sans on Debian), and libtiff's tiffcp
#   format  clang-format
#   package demo's, and what `make package` and its check run: dpkg-shlibdeps
#           (dpkg-dev) and file for the package, mandoc to lint the manuals,
#           man to read the installed ones, test's desktop tools, and GNOME's
#           thumbnail factory under the system's Python (python3-gi and
#           gir1.2-gnomedesktop-3.0, which brings bubblewrap, its sandbox)
#   windows the cross build for Windows: make, CMake and mingw-w64's g++ of
#           the POSIX thread model (its own package: the mingw-w64 bundle adds
#           the 32-bit compilers and the win32 thread model) with Debian's
#           zlib for it; for tools/third_party.sh, which builds the other
#           libraries from their source packages, dpkg-source (dpkg-dev) and
#           pkg-config; and the font shipped with the renderer
#           (fonts-liberation2)
#   check-windows
#           windows', test's (the end-to-end tests are a Linux program, and
#           the PDFs are compared as pdftoppm's dots), the sources of
#           GoogleTest to build for Windows, and Wine: wine64, and wine for
#           the wine, wineboot and wineserver commands
#   web     the page's build: emscripten (which brings node), dpkg-dev's
#           dpkg-source, which unpacks the libraries' Debian sources for
#           tools/third_party.sh, autotools-dev's current config.sub, which
#           knows emscripten, and the Liberation fonts, whose monospace font
#           the page's renderer builds in
#   test-web
#           web's, demo's (the native programs the page is compared with),
#           Chromium to run the page headless, npm for puppeteer-core, and
#           the readers of the outputs: netpbm, libtiff's tools, poppler's
#           tools and Python (its zipfile)
#
# Usage: tools/install_dependencies.sh COMMAND...
set -e
cd "$(dirname "$0")/.."

missing=""

# want PACKAGE: PACKAGE goes into the one apt-get run, once.
want() {
    case " $missing " in
        *" $1 "*) ;;
        *) missing="$missing $1" ;;
    esac
}

# need_command COMMAND PACKAGE: PACKAGE is wanted when COMMAND is not found.
need_command() {
    command -v "$1" >/dev/null 2>&1 || want "$2"
}

# fuzzer_links: succeeds when clang++ links a fuzz target, that is when the
# libFuzzer runtime of this clang is installed.
fuzzer_links() {
    scratch=$(mktemp -d)
    printf '%s\n' 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
        >"$scratch/probe.cpp"
    status=0
    clang++ -fsanitize=fuzzer "$scratch/probe.cpp" -o "$scratch/probe" >/dev/null 2>&1 || status=$?
    rm -rf "$scratch"
    return "$status"
}

# need_fuzzer: clang and the runtime package that matches its major version.
# The version-less name, for a clang not installed yet, is the distribution's
# own pointer to the runtime of its default clang. A NAME? is installed only
# when the distribution has it: some put libFuzzer into a package that clang
# already depends on.
need_fuzzer() {
    if ! command -v clang++ >/dev/null 2>&1; then
        want clang
        want "libclang-rt-dev?"
    elif ! fuzzer_links; then
        major=$(clang++ --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -n 1)
        want "libclang-rt-$major-dev?"
    fi
}

# need_programs: what building the programs takes.
need_programs() {
    need_command g++ g++
    need_command make make
    need_command cmake cmake
    need_header tiffio.h libtiff-dev
    need_header png.h libpng-dev
    need_header cairo/cairo-pdf.h libcairo2-dev
    need_command pkg-config pkg-config
    need_command fc-match fontconfig
    fc-list 2>/dev/null | grep -q 'Liberation Mono' || want fonts-liberation2
}

# need_header HEADER PACKAGE: PACKAGE is wanted when no include directory
# holds HEADER.
need_header() {
    [ -f "/usr/include/$1" ] || ls /usr/include/*/"$1" >/dev/null 2>&1 || want "$2"
}

# need_desktop_checks: what the desktop's files are checked with.
need_desktop_checks() {
    need_command desktop-file-validate desktop-file-utils
    need_command update-mime-database shared-mime-info
    need_command gio libglib2.0-bin
    need_command file file
}

# need_web_font: the font file the page's renderer builds in, the one
# weftrender finds through fontconfig.
need_web_font() {
    [ -f /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf ] || want fonts-liberation2
}

# need_web_build: what building the page takes.
need_web_build() {
    need_command emcc emscripten
    need_command dpkg-source dpkg-dev
    [ -f /usr/share/misc/config.sub ] || want autotools-dev
    need_web_font
}

# need_windows_build: what cross-compiling for Windows takes.
need_windows_build() {
    need_command make make
    need_command cmake cmake
    need_command x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
    [ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || want libz-mingw-w64-dev
    need_command dpkg-source dpkg-dev
    need_command pkg-config pkg-config
    [ -f /usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf ] ||
        want fonts-liberation2
}

if [ $# -eq 0 ]; then
    echo "usage: tools/install_dependencies.sh demo|build|test|fuzz|bench|format|package|windows|check-windows|web|test-web..." >&2
    exit 2
fi
for command in "$@"; do
    case $command in
        demo | build)
            need_programs
            ;;
        test)
            need_programs
            [ -f /usr/include/gtest/gtest.h ] || want libgtest-dev
            need_command tiffinfo libtiff-tools
            need_command tifftopnm netpbm
            need_command pdftoppm poppler-utils
            need_command mandoc mandoc
            [ -x /usr/bin/python3 ] || want python3
            need_desktop_checks
            ;;
        fuzz)
            need_programs
            need_fuzzer
            ;;
        bench)
            need_programs
            need_command python3 python3
            need_command pamtotiff netpbm
            need_command montage imagemagick
            need_command gm graphicsmagick
            need_command tiffcp libtiff-tools
            [ -f /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1 ] ||
                want fonts-urw-base35
            ;;
        format)
            need_command clang-format clang-format
            ;;
        package)
            need_programs
            need_command dpkg-shlibdeps dpkg-dev
            need_command file file
            need_command mandoc mandoc
            need_command man man-db
            [ -x /usr/bin/python3 ] || want python3
            need_desktop_checks
            [ -d /usr/lib/python3/dist-packages/gi ] || want python3-gi
            ls /usr/lib/*/girepository-1.0/GnomeDesktop-3.0.typelib >/dev/null 2>&1 ||
                want gir1.2-gnomedesktop-3.0
            ;;
        windows)
            need_windows_build
            ;;
        check-windows)
            need_windows_build
            need_programs
            [ -f /usr/include/gtest/gtest.h ] || want libgtest-dev
            [ -f /usr/src/googletest/CMakeLists.txt ] || want googletest
            need_command tiffinfo libtiff-tools
            need_command tifftopnm netpbm
            need_command pdftoppm poppler-utils
            [ -x /usr/lib/wine/wine64 ] || want wine64
            need_command wine wine
            ;;
        web)
            need_web_build
            ;;
        test-web)
            need_web_build
            need_programs
            need_command chromium chromium
            need_command npm npm
            need_command tifftopnm netpbm
            need_command tiffinfo libtiff-tools
            need_command pdftoppm poppler-utils
            need_command python3 python3
            ;;
        *)
            echo "install_dependencies: unknown command: $command" >&2
            exit 2
            ;;
    esac
done

[ -z "$missing" ] && exit 0
# shellcheck disable=SC2086  # a word list
exec tools/apt_install.sh $missing
