#!/bin/sh
# Builds the third-party libraries that the Windows programs and the browser
# page link statically, from Debian's own source packages at pinned versions,
# cross-compiled for one target:
#
#   mingw  64-bit Windows, with mingw-w64's gcc of the POSIX thread model
#          (cmake/mingw-w64.cmake); zlib is Debian's own mingw-w64 build
#          (libz-mingw-w64-dev)
#   wasm   WebAssembly, with emscripten's emcc
#
# zlib (wasm only), libpng, libtiff, pixman, FreeType and Cairo (image, PDF
# and PNG surfaces, FreeType fonts; no fontconfig, no X) are installed into
# PREFIX-DIR/include, PREFIX-DIR/lib and PREFIX-DIR/lib/pkgconfig, each with
# its copyright file (Debian's) in PREFIX-DIR/share/licenses/NAME/. Each library
# is built once per PREFIX-DIR: a stamp in PREFIX-DIR/work holding its version
# and this script's checksum marks it done, and a later run builds only what
# is missing, of another version or built by another form of this script. The versions used are printed at the end, and kept in
# PREFIX-DIR/versions.txt.
#
# The sources are fetched with `apt-get source` through an apt folder of the
# script's own in PREFIX-DIR/work/apt (its own sources.list with the deb-src
# entry of the distribution's main archive, its own state and cache), so that
# no file of the system changes. The versions are those of Debian 12's main
# archive: the archive keeps only the newest version of each source package,
# so a pin that is no longer served answers 404 and has to be moved.
#
# Needs: dpkg-dev (dpkg-source), make, CMake, and mingw-w64's gcc and
# libz-mingw-w64-dev, or emscripten and autotools-dev.
#
# Usage: tools/third_party.sh mingw|wasm PREFIX-DIR [LIBRARY...]
#   (LIBRARY: zlib libpng tiff pixman freetype cairo; all by default)
set -e

# Debian 12's source packages: NAME=VERSION, as apt-get source takes them.
zlib_source="zlib=1:1.2.13.dfsg-1"
libpng_source="libpng1.6=1.6.39-2+deb12u5"
tiff_source="tiff=4.5.0-6+deb12u4"
pixman_source="pixman=0.42.2-1"
freetype_source="freetype=2.12.1+dfsg-5+deb12u4"
cairo_source="cairo=1.16.0-7"
debian_suite=bookworm
jobs=2

if [ $# -lt 2 ]; then
    echo "usage: tools/third_party.sh mingw|wasm PREFIX-DIR [LIBRARY...]" >&2
    exit 2
fi
target=$1
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$2"
prefix=$(cd "$2" && pwd)
shift 2
libraries=${*:-zlib libpng tiff pixman freetype cairo}
work="$prefix/work"
mkdir -p "$work" "$prefix/include" "$prefix/lib/pkgconfig"

case $target in
    mingw)
        host=x86_64-w64-mingw32
        mingw_root=/usr/$host
        export CC="$host-gcc-posix"
        export AR="$host-ar"
        export RANLIB="$host-ranlib"
        zlib_root=$mingw_root
        export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$mingw_root/lib/pkgconfig"
        export CFLAGS="-O2"
        cmake_toolchain="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/mingw-w64.cmake -DWEFT_THIRD_PARTY=$prefix"
        configure_host="--host=$host"
        ;;
    wasm)
        # Emscripten's ports (its own zlib, libpng and FreeType) are not
        # usable with Debian's emscripten, whose cache is frozen: every
        # library is built here. Linking a test program, as CMake's checks
        # do, needs node's acorn from Debian's node modules.
        export NODE_PATH=/usr/share/nodejs
        export CC=emcc
        export AR=emar
        export RANLIB=emranlib
        zlib_root=$prefix
        export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
        export CFLAGS="-O2"
        # emcmake's emulator for CMake's checks passes node an option that
        # node 20 refuses; this one runs the checks' programs as they are.
        cmake_toolchain="-DCMAKE_TOOLCHAIN_FILE=$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake"
        cmake_toolchain="$cmake_toolchain -DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch"
        configure_host="--host=wasm32-unknown-emscripten"
        ;;
    *)
        echo "third_party: unknown target: $target (mingw or wasm)" >&2
        exit 2
        ;;
esac
export PKG_CONFIG_PATH=""

# The private apt folder: the deb-src entry of the main archive that this
# machine's own apt uses, signed by the same keyring.
apt_dir="$work/apt"
apt_options="-o Dir::Etc::SourceList=$apt_dir/sources.list -o Dir::Etc::SourceParts=$apt_dir/sources.list.d
 -o Dir::State=$apt_dir/state -o Dir::Cache=$apt_dir/cache -o APT::Sandbox::User=root -qq"

# apt_ready: sets up the private apt folder and reads the source lists, once
# per run.
apt_ready() {
    [ -f "$apt_dir/ready" ] && return 0
    # shellcheck disable=SC2016  # apt's own $(FIELD) names
    archive=$(apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE)' |
        awk -v suite="$debian_suite" '$2 == suite { print $1; exit }')
    if [ -z "$archive" ]; then
        echo "third_party: apt has no source of $debian_suite" >&2
        exit 1
    fi
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $debian_suite main" \
        >"$apt_dir/sources.list"
    # shellcheck disable=SC2086  # options, one a word
    apt-get $apt_options update
    touch "$apt_dir/ready"
}

# fetch NAME=VERSION: unpacks the source package (Debian's patches applied)
# into $work/sources/NAME/NAME-VERSION, once, and sets $source to that folder.
fetch() {
    name=${1%%=*}
    version=${1#*=}
    upstream=${version#*:}
    upstream=${upstream%-*}
    source="$work/sources/$name/$name-$upstream"
    [ -f "$source/.fetched" ] && return 0
    apt_ready
    rm -rf "$work/sources/$name" && mkdir -p "$work/sources/$name"
    # shellcheck disable=SC2086
    if ! (cd "$work/sources/$name" && apt-get $apt_options source "$1" >fetch.log 2>&1); then
        # A source package of the old format (an upstream tarball and a
        # .diff.gz of Debian's changes) whose diff cannot be fetched is taken
        # as its upstream tarball alone, and said so.
        orig=$(ls "$work/sources/$name/"*.orig.tar.* 2>/dev/null | head -n 1)
        if [ -z "$orig" ] || ! grep -q '\.diff\.gz .*404' "$work/sources/$name/fetch.log"; then
            cat "$work/sources/$name/fetch.log" >&2
            exit 1
        fi
        tar xf "$orig" -C "$work/sources/$name"
        echo "(upstream tarball: Debian's .diff.gz could not be fetched)" >"$source/.fetched"
    fi
    touch "$source/.fetched"
}

# The recipe: this script's checksum. A library built by another recipe
# (other options, another pin) is built again.
recipe=$(cksum <"$0" | cut -d ' ' -f 1)

# built NAME LABEL VERSION: succeeds, and lists NAME's version, when NAME is
# installed at VERSION by this recipe already.
built() {
    [ "$(head -n 1 "$work/$1.stamp" 2>/dev/null)" = "$3 $recipe" ] || return 1
    echo "$2 $3$(sed -n '2s/^/ /p' "$work/$1.stamp")" >>"$work/versions"
}

# done_building NAME LABEL VERSION: stamps NAME, lists its version (with
# what fetch said of its source) and keeps its copyright file (Debian's,
# else the upstream one).
done_building() {
    mkdir -p "$prefix/share/licenses/$1"
    copyright="$source/debian/copyright"
    [ -f "$copyright" ] || copyright="$source/COPYING"
    cp "$copyright" "$prefix/share/licenses/$1/copyright"
    { echo "$3 $recipe" && cat "$source/.fetched"; } >"$work/$1.stamp"
    built "$1" "$2" "$3"
}

# logged LOG COMMAND...: runs COMMAND with its output appended to LOG; when
# it fails, shows the end of LOG and ends the script.
logged() {
    log=$1
    shift
    if ! "$@" >>"$log" 2>&1; then
        echo "third_party: failed: $* (the end of $log:)" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
}

# cmake_build NAME SOURCE OPTION...: configures, builds and installs a
# CMake project, statically, without its tests and programs.
cmake_build() {
    name=$1
    dir=$2
    shift 2
    log="$work/build-$name.log"
    : >"$log"
    rm -rf "$work/build-$name"
    # shellcheck disable=SC2086  # the toolchain's options, one a word
    logged "$log" cmake -S "$dir" -B "$work/build-$name" -G "Unix Makefiles" $cmake_toolchain \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
    logged "$log" cmake --build "$work/build-$name" -j "$jobs"
    logged "$log" cmake --install "$work/build-$name"
}

# make_in NAME DIR TARGET...: runs make in DIR, logged as NAME's build.
make_in() {
    log="$work/build-$1.log"
    dir=$2
    shift 2
    logged "$log" make -C "$dir" -j "$jobs" "$@"
}

# configure_in NAME SOURCE OPTION...: runs a configure script for the
# target, static libraries alone, in SOURCE, logged as NAME's build.
configure_in() {
    log="$work/build-$1.log"
    dir=$2
    shift 2
    : >"$log"
    # A tree built before, by another recipe, is cleaned first.
    if [ -f "$dir/Makefile" ]; then
        make -C "$dir" distclean >/dev/null 2>&1 || true
    fi
    # shellcheck disable=SC2086  # the host option, one word or none
    (cd "$dir" && logged "$log" ./configure $configure_host --prefix="$prefix" --disable-shared \
        --enable-static CPPFLAGS="-I$prefix/include ${CPPFLAGS:-}" LDFLAGS="-L$prefix/lib" "$@")
}

build_zlib() {
    if [ "$target" = mingw ]; then
        version=$(dpkg-query -W -f '${Version}' libz-mingw-w64-dev)
        echo "zlib $version (Debian's libz-mingw-w64-dev)" >>"$work/versions"
        mkdir -p "$prefix/share/licenses/zlib"
        cp /usr/share/doc/libz-mingw-w64-dev/copyright "$prefix/share/licenses/zlib/copyright"
        return 0
    fi
    version=${zlib_source#*=}
    built zlib zlib "$version" && return 0
    fetch "$zlib_source"
    log="$work/build-zlib.log"
    : >"$log"
    (cd "$source" && CHOST="" logged "$log" ./configure --static --prefix="$prefix")
    make_in zlib "$source" libz.a
    make_in zlib "$source" install
    done_building zlib zlib "$version"
}

build_libpng() {
    version=${libpng_source#*=}
    built libpng libpng "$version" && return 0
    fetch "$libpng_source"
    # zlib named outright: the toolchains confine CMake's search to their own
    # trees, and Debian's mingw-w64 zlib comes with an import library too.
    cmake_build libpng "$source" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON \
        -DZLIB_INCLUDE_DIR="$zlib_root/include" -DZLIB_LIBRARY="$zlib_root/lib/libz.a"
    done_building libpng libpng "$version"
}

build_tiff() {
    version=${tiff_source#*=}
    built tiff libtiff "$version" && return 0
    fetch "$tiff_source"
    # Only the codecs built into libtiff itself (Group 4 among them): the
    # programs write no other compression.
    cmake_build tiff "$source" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF \
        -Dtiff-docs=OFF -Dtiff-deprecated=OFF -Dcxx=OFF -Dzlib=OFF -Dlibdeflate=OFF -Dpixarlog=OFF \
        -Djpeg=OFF -Dold-jpeg=OFF -Djpeg12=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF \
        -Dwebp=OFF
    done_building tiff libtiff "$version"
}

build_pixman() {
    version=${pixman_source#*=}
    built pixman pixman "$version" && return 0
    fetch "$pixman_source"
    simd=""
    if [ "$target" = wasm ]; then
        simd="--disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd
            --disable-arm-neon --disable-arm-iwmmxt --disable-mips-dspr2"
    fi
    # shellcheck disable=SC2086
    configure_in pixman "$source" --disable-gtk --disable-libpng --disable-openmp $simd
    # The library alone: the folder pixman/ holds it, test/ and demos/ not.
    make_in pixman "$source/pixman"
    make_in pixman "$source/pixman" install
    cp "$source/pixman-1.pc" "$prefix/lib/pkgconfig/"
    done_building pixman pixman "$version"
}

build_freetype() {
    version=${freetype_source#*=}
    built freetype FreeType "$version" && return 0
    fetch "$freetype_source"
    # The source package holds FreeType with its demos and documents.
    dir="$source"
    [ -f "$dir/CMakeLists.txt" ] || dir=$(dirname "$(ls "$source"/*/CMakeLists.txt | head -n 1)")
    # On zlib, whose copy inside FreeType would clash with it in a static
    # link.
    cmake_build freetype "$dir" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DZLIB_INCLUDE_DIR="$zlib_root/include" -DZLIB_LIBRARY="$zlib_root/lib/libz.a"
    done_building freetype FreeType "$version"
}

build_cairo() {
    version=${cairo_source#*=}
    built cairo Cairo "$version" && return 0
    fetch "$cairo_source"
    threads=""
    if [ "$target" = wasm ]; then
        # No threads; the doubles are little-endian, which configure cannot
        # find out by running a program; and Cairo 1.16's config.sub
        # predates emscripten, so the current one is taken from
        # autotools-dev, as Debian's own builds do.
        threads="--disable-pthread ax_cv_c_float_words_bigendian=no"
        cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$source/build/"
    fi
    # Debian's patches touch configure.ac and Makefile.am in parts of no
    # use to a static library (the package's own programs and exported
    # symbols); the generated files are marked newer, so that make does not
    # regenerate them with automake.
    (cd "$source" && touch aclocal.m4 && sleep 1 &&
        find . \( -name Makefile.in -o -name configure -o -name 'config.h.in' \) -exec touch {} +)
    # Without locks: the programs draw on one thread, and Cairo's locks for
    # Windows are set up only by its DLL's entry point, which a static
    # library never runs (its first lock would wait for ever).
    # shellcheck disable=SC2086
    CPPFLAGS="-DCAIRO_NO_MUTEX=1" configure_in cairo "$source" --enable-ft --enable-pdf --enable-png --disable-fc --disable-xlib \
        --disable-xlib-xrender --disable-xcb --disable-win32 --disable-win32-font --disable-ps \
        --disable-svg --disable-script --disable-interpreter --disable-trace --disable-gobject \
        --disable-full-testing --disable-gtk-doc $threads
    # The library alone, in src/; its pkg-config files are made there too.
    make_in cairo "$source/src"
    make_in cairo "$source/src" install
    if [ "$target" = mingw ]; then
        # Cairo builds with _FORTIFY_SOURCE, whose checked functions
        # mingw-w64 keeps in libssp.
        sed -i 's/^Libs.private:.*/& -lssp/' "$prefix/lib/pkgconfig/cairo.pc"
    fi
    done_building cairo Cairo "$version"
}

: >"$work/versions"
for library in $libraries; do
    case $library in
        zlib | libpng | tiff | pixman | freetype | cairo) "build_$library" ;;
        *)
            echo "third_party: unknown library: $library" >&2
            exit 2
            ;;
    esac
done
cp "$work/versions" "$prefix/versions.txt"
echo "Third-party libraries for $target in $prefix:"
sed 's/^/  /' "$prefix/versions.txt"
