#!/bin/sh
# Checks that each manual page in man/ describes every option that its
# program's --help prints: each word of the help text that is a dash or two
# and a letter, then letters, digits or dashes ("-o", "--output-dir"), must
# stand as a word of its own in the page as mandoc renders it. A program that
# is not built, or that has no --help (it exits with a status other than 0),
# is named and passed over.
#
# Usage: tools/check_manuals.sh BUILD-DIR
# Exits 1 when an option is missing from a manual, naming it.
set -eu
if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD-DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
backspace=$(printf '\b')
# The programs run in an empty directory, so one that takes --help for a
# file name finds nothing there and writes nothing anywhere else.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Prints the option words of the text on standard input, one a line.
option_words() {
    grep -oE '(^|[^[:alnum:]_-])--?[[:alpha:]][[:alnum:]-]*' |
        sed 's/^[^-]*//' | sort -u
}

missing=0
for page in "$root"/man/*.1; do
    program=$(basename "$page" .1)
    if [ ! -x "$build/$program" ]; then
        echo "$program: not built; its manual is not checked against --help"
        continue
    fi
    if ! help=$(cd "$scratch" && "$build/$program" --help </dev/null 2>/dev/null); then
        echo "$program: no --help; its manual is not checked against it"
        continue
    fi
    # mandoc's ASCII output makes bold letters by overstriking: "-" BS "-".
    manual=$(mandoc -Tascii "$page" | sed "s/.$backspace//g")
    words=0
    for word in $(printf '%s\n' "$help" | option_words); do
        words=$((words + 1))
        if ! printf '%s\n' "$manual" | grep -qE -e "(^|[^[:alnum:]-])$word([^[:alnum:]-]|\$)"; then
            echo "$program: $word is in --help but not in man/$program.1"
            missing=1
        fi
    done
    echo "$program: $words option words of --help looked up in man/$program.1"
done
exit $missing
