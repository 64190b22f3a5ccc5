#!/bin/bash
# Checks the bash completion of every program: sources the completion
# file (default: completion/weftconv beside this script; an installed one may
# be named instead), then completes command lines in a scratch directory of a
# few files of each kind, as bash would, through the function that
# `complete -p` names for the program.
#
# Usage: completion/completion_test.sh [COMPLETION-FILE]
set -u
file=${1:-$(dirname "$0")/weftconv}
# shellcheck disable=SC1090  # the file is an argument
source "$file" || exit 1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir sub "my plots" fake.hp1
touch -- plot.HP1 wide.hp2 Tall.Hp3 -dash.hp1 group.lst MORE.LST page.hpc OLD.HPC \
    notes.txt out.pdf pic.PNG sub/inner.hp1 sub/inner.txt
export LC_ALL=C

# Each row: the words of the command line as bash splits them (the last is
# the one being completed), joined by "|"; then the completions expected, in
# any order, joined by "|". The directories in the scratch directory are
# fake.hp1 (a directory with a raster file's name), "my plots" and sub.
dirs='fake.hp1|my plots|sub'
cases=(
    # Operands: raster files and lists in either case, and directories; no
    # other files.
    'weftconv|'               "-dash.hp1|MORE.LST|Tall.Hp3|$dirs|group.lst|plot.HP1|wide.hp2"
    'weftconv|p'              'plot.HP1'
    'weftconv|sub/'           'sub/inner.hp1'
    # -o takes a directory, in both spellings.
    'weftconv|-o|'            "$dirs"
    'weftconv|--output-dir|s' 'sub'
    # The formats, after the option or after "=", which bash splits off.
    'weftconv|-f|'            'g4|pbm|png|tiff'
    'weftconv|--format|=|p'   'pbm|png'
    'weftconv|--format|=|'    'g4|pbm|png|tiff'
    # ...and when "=" is not in COMP_WORDBREAKS: the whole word is replaced.
    'weftconv|--format=t'     '--format=tiff'
    # Options after a dash; after "--" a dash begins a file name.
    'weftconv|--o'            '--output-dir'
    'weftconv|-'              '--|--format|--help|--output-dir|--stdout|--verbose|--version|-V|-c|-f|-h|-o|-v'
    'weftconv|--|-'           '-dash.hp1'
    # wefttile: raster files and lists; its page file is a .hpc.
    'wefttile|--'             '--|--help|--output|--verbose|--version'
    'wefttile|T'              'Tall.Hp3'
    'wefttile|-o|'            "OLD.HPC|$dirs|page.hpc"
    # weftrender: page files and raster files; PDF and PNG outputs; paper
    # sizes; no guess at a resolution, a list of pages or a size.
    'weftrender|'             "-dash.hp1|OLD.HPC|Tall.Hp3|$dirs|page.hpc|plot.HP1|wide.hp2"
    'weftrender|--pa'         '--pages|--paper'
    'weftrender|-p|'          ''
    'weftrender|--size|=|'    ''
    'weftrender|--paper|'     'a4|letter'
    'weftrender|--paper|=|l'  'letter'
    'weftrender|-o|'          "$dirs|out.pdf|pic.PNG"
    'weftrender|-r|'          ''
    # weftinfo: raster files and page files, in either case; its options.
    'weftinfo|'               "-dash.hp1|OLD.HPC|Tall.Hp3|$dirs|page.hpc|plot.HP1|wide.hp2"
    'weftinfo|--j'            '--json'
    'weftinfo|-'              '--|--help|--json|--version|-V|-h|-j'
)

passed=0
failed=0
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    IFS='|' read -r -a COMP_WORDS <<<"${cases[i]}|"
    # `read` drops the last field when it is empty; the trailing "|" added
    # above keeps an empty word being completed.
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    command=${COMP_WORDS[0]}
    function=$(complete -p "$command" 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    if [[ -z $function ]]; then
        echo "FAIL: no completion function for $command"
        failed=$((failed + 1))
        continue
    fi
    COMPREPLY=()
    "$function"
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
    expected=$(tr '|' '\n' <<<"${cases[i + 1]}" | sort | paste -sd '|')
    if [[ $got == "$expected" ]]; then
        passed=$((passed + 1))
    else
        echo "FAIL: ${cases[i]}"
        echo "  expected: $expected"
        echo "  got:      $got"
        failed=$((failed + 1))
    fi
done
echo "completion: $passed passed, $failed failed"
((failed == 0))
