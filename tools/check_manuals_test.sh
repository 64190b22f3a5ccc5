#!/bin/sh
# Runs tools/check_manuals.sh on stand-in programs that print help texts in
# the programs' batch-form usage, against the real manuals: the full texts
# pass; one option the manual lacks fails, named; a program without --help,
# or not built, is passed over.
set -u
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Writes a stand-in program $1 into directory $2 that prints the help text on
# standard input when called with --help.
stand_in() {
    help=$(cat)
    {
        echo '#!/bin/sh'
        # shellcheck disable=SC2016  # the stand-in's own $1
        echo '[ "$1" = --help ] || exit 1'
        echo "cat <<'EOF'"
        printf '%s\n' "$help"
        echo 'EOF'
    } >"$2/$1"
    chmod +x "$2/$1"
}

# The help texts, as the batch form's usage describes the options.
weftconv_help() {
    cat <<'EOF'
Usage: weftconv [INPUT [OUTPUT-DIRECTORY]]
       weftconv [-v] [-o DIR] [-c] [-f FORMAT] FILE...
Convert raster files (.HP1, .HP2, .HP3), or the lists of them, into one-bit
TIFF, PNG or PBM files. "-" reads a raster file from standard input.

  -o, --output-dir DIR   write into DIR (default: the current directory)
  -c, --stdout           write the one output file to standard output
  -f, --format FORMAT    tiff (default), g4, png or pbm
  -v, --verbose          print one line per file written
  -h, --help             print this help and exit
  -V, --version          print the version and exit

Exit status: 0 all done, 1 a file failed, 2 usage, 255 interrupted.
EOF
}
wefttile_help() {
    cat <<'EOF'
Usage: wefttile [LIST [OUTPUT]]
       wefttile [-v] [-o PAGE] FILE...
Tile 640 x 480 raster files onto printer pages, 15 a page.

  -o, --output PAGE   the page file (default WEFTTILE.HPC; "-o -" for
                      standard output)
  -v, --verbose       print one line per file placed
  -h, --help          print this help and exit
  -V, --version       print the version and exit
EOF
}
weftrender_help() {
    cat <<'EOF'
Usage: weftrender [-v] [-r DPI] [--paper letter|a4] [-o OUT] PAGEFILE...
Render page files to PDF (default, beside each input) or PNG (-o OUT.png).

  -o, --output OUT       one PDF of all pages, or PNG files OUT.png, OUT-2.png
  -r, --resolution DPI   PNG resolution (default 300)
      --paper SIZE       letter (default) or a4
  -v, --verbose          print one line per file written
  -h, --help             print this help and exit
  -V, --version          print the version and exit
EOF
}

passed=0
failed=0
# check NAME EXPECTED-STATUS PATTERN BUILD-DIR: runs the check on BUILD-DIR
# and wants that status and a line of output matching PATTERN.
check() {
    output=$("$here/check_manuals.sh" "$4" 2>&1)
    status=$?
    if [ "$status" -eq "$2" ] && printf '%s\n' "$output" | grep -qE -e "$3"; then
        passed=$((passed + 1))
    else
        echo "FAIL: $1: status $status (wanted $2); output:"
        printf '%s\n' "$output" | sed 's/^/  /'
        failed=$((failed + 1))
    fi
}

full=$scratch/full
mkdir "$full"
weftconv_help | stand_in weftconv "$full"
wefttile_help | stand_in wefttile "$full"
weftrender_help | stand_in weftrender "$full"
# Each option counts twice, short and long, and "-o -" has no option word.
check "every option documented" 0 '^weftconv: 12 option words' "$full"
check "--paper, a long option alone" 0 '^weftrender: 11 option words' "$full"
check "-o -, no word of its own" 0 '^wefttile: 8 option words' "$full"

extra=$scratch/extra
mkdir "$extra"
{
    weftconv_help
    echo '  -q, --quiet            print nothing'
} | stand_in weftconv "$extra"
check "an option the manual lacks, short form" 1 '^weftconv: -q is in --help' "$extra"
check "an option the manual lacks, long form" 1 '^weftconv: --quiet is in --help' "$extra"

# One word that merely begins a documented one: --out is no --output.
prefix=$scratch/prefix
mkdir "$prefix"
{
    wefttile_help
    echo '      --out PAGE      the same as --output'
} | stand_in wefttile "$prefix"
check "a prefix of a documented option" 1 '^wefttile: --out is in --help' "$prefix"

# Before the batch form exists: --help is a file name that cannot be opened.
none=$scratch/none
mkdir "$none"
# shellcheck disable=SC2016  # the stand-in's own $1
printf '#!/bin/sh\necho "Cannot open file $1"\nexit 1\n' >"$none/weftconv"
chmod +x "$none/weftconv"
check "no --help" 0 '^weftconv: no --help' "$none"
check "not built" 0 '^weftrender: not built' "$none"

echo "check_manuals: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
