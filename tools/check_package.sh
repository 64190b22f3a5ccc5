#!/bin/sh
# Checks what a user installs, as a user meets it:
#  - the manual pages lint clean with mandoc, warnings included, and describe
#    every option of the programs' --help (tools/check_manuals.sh);
#  - `make install` into a staging directory puts the programs, manuals and
#    completion in their places and nothing else, and `make uninstall`
#    removes them;
#  - `make package` makes weft_VERSION_ARCH.deb with the control fields and
#    files expected. Installed (with apt-get when run as root, and removed
#    again at the end; else unpacked with dpkg -x into a scratch root), its
#    programs convert and tile the bundled samples as the built ones do, its
#    manuals show with man -l, and its completion completes;
#  - on the desktop, the installed package gives renamed samples (without
#    their extensions) their MIME types through gio, GNOME's own thumbnail
#    factory makes their thumbnails (when installed as root: the thumbnailers
#    name the programs under /usr), file(1) with the package's magic names
#    them, weftinfo --json describes them, and the desktop entries validate.
#
# Usage: tools/check_package.sh [BUILD-DIR]   (default: build)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
repo=$(pwd)

command -v man >/dev/null 2>&1 || tools/apt_install.sh --no-install-recommends man-db
command -v mandoc >/dev/null 2>&1 || tools/apt_install.sh --no-install-recommends mandoc

scratch=$(mktemp -d)
installed_here=""
cleanup() {
    if [ -n "$installed_here" ]; then
        apt-get remove -y -qq weft >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

passed=0
failed=0
# check WHAT COMMAND...: runs the command, its output kept for a failure.
check() {
    what=$1
    shift
    if "$@" >"$scratch/check.log" 2>&1; then
        passed=$((passed + 1))
        echo "ok: $what"
    else
        failed=$((failed + 1))
        echo "FAILED: $what"
        sed 's/^/  /' "$scratch/check.log"
    fi
}

# True when the files (and links) under $1, as paths relative to it, are
# exactly the lines of $2.
holds_exactly() {
    (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$scratch/held"
    if [ -n "$2" ]; then printf '%s\n' "$2"; fi | sort | diff "$scratch/held" -
}

# The programs this build made, and the files an installation of them holds
# under its prefix.
programs=""
for program in weftconv wefttile weftrender weftinfo; do
    [ -x "$build/$program" ] && programs="$programs $program"
done
expected_files=$(
    for program in $programs; do
        echo "bin/$program"
        echo "share/man/man1/$program.1"
        echo "share/bash-completion/completions/$program"
    done
    echo share/mime/packages/weft.xml
    echo share/weft/weft.magic
    echo share/icons/hicolor/scalable/mimetypes/image-x-pcl-raster.svg
    echo share/icons/hicolor/scalable/mimetypes/application-x-pcl-tiled-page.svg
    echo libexec/weft/weft-open
    echo share/applications/weft-convert.desktop
    if [ -x "$build/weftrender" ]; then
        echo share/applications/weft-view.desktop
        echo share/thumbnailers/weft-raster.thumbnailer
        echo share/thumbnailers/weft-page.thumbnailer
    fi
)

# ---- Manual pages ---------------------------------------------------------

# mandoc's style messages are checked too, save those about manuals that SEE
# ALSO names and this machine lacks (these programs' own among them) or has
# but not yet in mandoc's database.
lint_clean() {
    mandoc -Tlint -Wstyle man/*.1 2>&1 |
        grep -v -e 'referenced manual not found' -e 'outdated mandoc.db' >"$scratch/lint" || true
    cat "$scratch/lint"
    [ ! -s "$scratch/lint" ]
}
check "manual pages lint clean" lint_clean
check "manual pages describe every option of --help" tools/check_manuals.sh "$build"

# ---- make install, make uninstall -----------------------------------------

stage=$scratch/stage
check "make install DESTDIR=... PREFIX=/usr" make install BUILD="$build" DESTDIR="$stage" PREFIX=/usr
check "the staged files are the programs, manuals, completion and desktop files" holds_exactly "$stage/usr" "$expected_files"
# The completion of every program is a link to the one file.
check "the staged completion links resolve" test -f "$stage/usr/share/bash-completion/completions/wefttile"
check "make uninstall" make uninstall BUILD="$build" DESTDIR="$stage"
check "nothing is left after make uninstall" holds_exactly "$stage/usr" ""

# ---- The package ----------------------------------------------------------

check "make package" make package BUILD="$build"
deb=$(ls "$build"/weft_*.deb)
version=$(sed -n 's/^project(weft VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
control_fields() {
    [ "$(dpkg-deb -f "$deb" Package)" = weft ] &&
        [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] &&
        [ "$(dpkg-deb -f "$deb" Section)" = graphics ] &&
        [ "$(dpkg-deb -f "$deb" Maintainer)" = "weft maintainers <maintainers@example.org>" ] &&
        dpkg-deb -f "$deb" Depends | grep -q 'libc6' &&
        { [ ! -x "$build/weftrender" ] ||
            { dpkg-deb -f "$deb" Depends | grep -q 'fonts-liberation2' &&
                dpkg-deb -f "$deb" Depends | grep -q 'fontconfig-config'; }; }
}
check "control fields of $deb" control_fields
dpkg-deb -x "$deb" "$scratch/unpacked"
check "the package holds the programs, manuals, completion and desktop files" holds_exactly "$scratch/unpacked/usr" "$expected_files"

if [ "$(id -u)" = 0 ]; then
    dpkg-query -W weft >/dev/null 2>&1 || installed_here=yes
    root=""
    check "apt-get install ./$(basename "$deb")" \
        env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$repo/$deb"
else
    root=$scratch/unpacked
fi

# The installed programs on the bundled samples, in a copy of them; the
# built programs make the reference.
mkdir "$scratch/run"
cp -R samples "$scratch/run/"
cd "$scratch/run"
mkdir installed built
check "installed weftconv converts samples/mixed.lst" "$root/usr/bin/weftconv" samples/mixed.lst installed
"$repo/$build/weftconv" samples/mixed.lst built >/dev/null 2>&1
check "its files are the built program's" diff -r installed built
check "tiffinfo reads its wide.tf2 as 1280 x 960" sh -c 'tiffinfo installed/wide.tf2 | grep "Image Width: 1280 Image Length: 960"'
check "installed wefttile tiles samples/tile.lst" "$root/usr/bin/wefttile" samples/tile.lst installed/samples
"$repo/$build/wefttile" samples/tile.lst built/samples >/dev/null 2>&1
# The page's first 47 bytes hold the reset, the cursor command and the title
# with its time and date; the rest is the same for the same files.
check "its page is the built program's, past the title" cmp -i 47 installed/SAMPLES.HPC built/SAMPLES.HPC
cd "$repo"

for program in $programs; do
    page=$root/usr/share/man/man1/$program.1
    # shellcheck disable=SC2016  # $1 of the inner shell
    check "man -l shows the installed manual of $program" \
        sh -c 'MANPAGER=cat MANWIDTH=80 man -l "$1" 2>&1 | grep -q "^SYNOPSIS"' sh "$page"
done
if [ -z "$root" ]; then
    check "man finds weftconv's manual by name" sh -c 'MANPAGER=cat man weftconv | grep -q "^SYNOPSIS"'
fi
check "the installed completion completes" \
    bash completion/completion_test.sh "$root/usr/share/bash-completion/completions/wefttile"

# ---- The desktop ----------------------------------------------------------

# Samples renamed so that nothing but their bytes tells their kind: a small
# raster file, a wide one, and a page the installed wefttile made.
mkdir "$scratch/desk"
cp samples/tile01.hp1 "$scratch/desk/plot"
cp samples/wide.hp2 "$scratch/desk/wide"
cp "$scratch/run/installed/SAMPLES.HPC" "$scratch/desk/page"
share=$root/usr/share

for entry in "$share"/applications/weft-*.desktop; do
    check "desktop-file-validate $(basename "$entry")" desktop-file-validate "$entry"
done

# Installed, the MIME database is rebuilt by shared-mime-info's trigger;
# unpacked, it is built here into the scratch root.
if [ -n "$root" ]; then
    update-mime-database "$share/mime" >/dev/null 2>&1
fi
# content_type FILE TYPE: gio tells TYPE for FILE.
content_type() {
    XDG_DATA_DIRS=${root:+$share:}/usr/share gio info -a standard::content-type "$1" |
        grep -x "  standard::content-type: $2"
}
check "gio: a renamed raster file is image/x-pcl-raster" content_type "$scratch/desk/plot" image/x-pcl-raster
check "gio: a renamed page file is application/x-pcl-tiled-page" \
    content_type "$scratch/desk/page" application/x-pcl-tiled-page

# names FILE TEXT: file(1), with the package's magic before the system's,
# says TEXT of FILE.
names() {
    [ "$(file -b -m "$share/weft/weft.magic:/usr/share/misc/magic" "$1")" = "$2" ]
}
check "file -m names a renamed raster file" names "$scratch/desk/wide" "PCL raster picture, 1280x960, 300 dpi"
check "file -m names a renamed page file" names "$scratch/desk/page" "PCL page of tiled pictures, 300 dpi"

# weftinfo --json, read by Python's JSON parser.
described() {
    (cd "$scratch/desk" && "$root/usr/bin/weftinfo" --json plot wide page) >"$scratch/info.json"
    /usr/bin/python3 -c '
import json, sys
files = json.load(open(sys.argv[1]))
kinds = [(f["file"], f["kind"], f["problems"]) for f in files]
assert kinds == [("plot", "raster", []), ("wide", "raster", []), ("page", "page", [])], kinds
assert (files[1]["width"], files[1]["height"]) == (1280, 960), files[1]
assert len(files[2]["pages"][0]["images"]) == 5, files[2]
' "$scratch/info.json"
}
check "weftinfo --json describes the renamed samples" described

# thumbnailed FILE TYPE: GNOME's thumbnail factory, as a file manager calls
# it (headless: it needs no display), makes a thumbnail of FILE, the sample
# drawn in black and white, at most 128 dots on its longer side.
thumbnailed() {
    /usr/bin/python3 -c '
import sys, gi
gi.require_version("GnomeDesktop", "3.0")
from gi.repository import Gio, GnomeDesktop
factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.NORMAL)
path, mime = sys.argv[1], sys.argv[2]
uri = Gio.File.new_for_path(path).get_uri()
mtime = Gio.File.new_for_path(path).query_info("time::modified", 0, None).get_attribute_uint64("time::modified")
assert factory.can_thumbnail(uri, mime, mtime), "no thumbnailer for " + mime
picture = factory.generate_thumbnail(uri, mime, None)
size = (picture.get_width(), picture.get_height())
print(path, size)
assert max(size) == 128, size
dots = picture.get_pixels()
assert min(dots) < 64 and max(dots) > 192, "not a drawing in black and white"
' "$1" "$2"
}
if [ -n "$root" ]; then
    echo "skipped: thumbnails (the package is unpacked, not installed: run as root)"
else
    check "GNOME's factory thumbnails a renamed raster file" thumbnailed "$scratch/desk/plot" image/x-pcl-raster
    check "GNOME's factory thumbnails a renamed page file" \
        thumbnailed "$scratch/desk/page" application/x-pcl-tiled-page
fi

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
