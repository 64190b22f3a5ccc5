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
#    manuals show with man -l, and its completion completes.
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
for program in weftconv wefttile weftrender; do
    [ -x "$build/$program" ] && programs="$programs $program"
done
expected_files=$(for program in $programs; do
    echo "bin/$program"
    echo "share/man/man1/$program.1"
    echo "share/bash-completion/completions/$program"
done)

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
check "the staged files are the programs, manuals and completion" holds_exactly "$stage/usr" "$expected_files"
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
check "the package holds the programs, manuals and completion" holds_exactly "$scratch/unpacked/usr" "$expected_files"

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

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
