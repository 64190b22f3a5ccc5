#!/bin/bash
# Checks the desktop's files from the source tree, with the built programs:
#  - the desktop entries pass desktop-file-validate;
#  - the MIME types, compiled by update-mime-database into a scratch
#    database, give renamed samples (no extension) and samples named in
#    capitals their types through gio;
#  - the magic file makes file(1) name renamed samples, with size and
#    resolution, and their MIME types;
#  - the thumbnailers' command, run as a file manager runs it, makes a PNG
#    picture of the size asked for, of a raster file and of a page file;
#  - the desktop entries' script converts a raster file beside itself, and
#    hands the PDF of a page file to xdg-open (a stand-in that notes it).
# A check whose tool is not installed is reported as skipped.
#
# Usage: desktop/desktop_test.sh BUILD-DIR
set -u
build=$(cd "${1:?usage: desktop_test.sh BUILD-DIR}" && pwd)
desktop=$(cd "$(dirname "$0")" && pwd)
samples=$desktop/../samples
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

passed=0
failed=0
skipped=0
# check WHAT COMMAND...: runs the command, its output kept for a failure.
check() {
    local what=$1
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
# needs TOOL WHAT: true when TOOL is installed, else reports WHAT as skipped.
needs() {
    command -v "$1" >/dev/null 2>&1 && return 0
    skipped=$((skipped + 1))
    echo "skipped: $2 ($1 is not installed)"
    return 1
}

# The samples under names that hide their kind, and in capitals; a page
# made of them by the built wefttile.
cd "$scratch" || exit 1
cp "$samples/tile01.hp1" plot
cp "$samples/wide.hp2" WIDE.HP2
"$build/wefttile" -o PAGE.HPC "$samples"/tile0[1-4].hp1 >/dev/null
cp PAGE.HPC page

# ---- Desktop entries --------------------------------------------------------

for entry in "$desktop"/*.desktop.in; do
    name=$(basename "$entry" .in)
    sed -e "s|@WEFT_BINDIR@|$build|g" -e "s|@WEFT_LIBEXECDIR@|$scratch|g" "$entry" >"$name"
    if needs desktop-file-validate "$name is valid"; then
        check "$name is valid" desktop-file-validate "$name"
    fi
done

# ---- MIME types -------------------------------------------------------------

# content_type FILE TYPE: gio gives FILE the type TYPE, from a database of
# the common types and ours alone.
content_type() {
    XDG_DATA_HOME=$scratch/none XDG_DATA_DIRS=$scratch/share:/usr/share \
        gio info -a standard::content-type "$1" | grep -x "  standard::content-type: $2"
}
if needs update-mime-database "MIME types" && needs gio "MIME types"; then
    mkdir -p share/mime/packages
    cp "$desktop/weft.xml" share/mime/packages/
    check "update-mime-database takes weft.xml" update-mime-database share/mime
    check "gio: a raster file without its extension" content_type plot image/x-pcl-raster
    check "gio: a raster file named in capitals" content_type WIDE.HP2 image/x-pcl-raster
    check "gio: a page file without its extension" content_type page application/x-pcl-tiled-page
    check "gio: a page file named in capitals" content_type PAGE.HPC application/x-pcl-tiled-page
fi

# ---- file(1)'s magic --------------------------------------------------------

# names FILE TEXT [MIME]: file names FILE as TEXT (and MIME) with our magic
# ahead of the system's own.
names() {
    local magic=$desktop/weft.magic:/usr/share/misc/magic
    [ "$(file -b -m "$magic" "$1")" = "$2" ] &&
        [ "$(MAGIC=$magic file -b --mime-type "$1")" = "$3" ]
}
if needs file "file's magic"; then
    check "file: a renamed raster file" names plot "PCL raster picture, 640x480, 300 dpi" image/x-pcl-raster
    check "file: a wide one" names WIDE.HP2 "PCL raster picture, 1280x960, 300 dpi" image/x-pcl-raster
    check "file: a renamed page file" names page "PCL page of tiled pictures, 300 dpi" application/x-pcl-tiled-page
    check "file: other files as before" names "$samples/README.md" "ASCII text" text/plain
fi

# ---- Thumbnails -------------------------------------------------------------

# thumbnail THUMBNAILER FILE SIZE W H: the thumbnailer's command, its fields
# filled as a file manager fills them, makes a W x H PNG picture.
thumbnail() {
    local command
    command=$(sed -n 's/^Exec=//p' "$1" | sed -e "s|%s|$3|" -e "s|%o|$scratch/thumb.png|" -e "s|%i|$2|")
    rm -f thumb.png
    # shellcheck disable=SC2086  # the command's words
    $command && pngtopnm thumb.png | pnmfile | grep -E ", $4 by $5( |$)"
}
for entry in "$desktop"/*.thumbnailer.in; do
    sed "s|@WEFT_BINDIR@|$build|g" "$entry" >"$(basename "$entry" .in)"
done
if needs pngtopnm "thumbnails"; then
    check "thumbnail of a raster file, 128 dots wide" thumbnail weft-raster.thumbnailer plot 128 128 96
    check "thumbnail of a page file, 256 dots high" thumbnail weft-page.thumbnailer page 256 198 256
fi

# ---- The desktop entries' script ------------------------------------------

sed "s|@WEFT_BINDIR@|$build|g" "$desktop/weft-open.in" >weft-open
chmod +x weft-open
mkdir -p stand-in folder
printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$scratch" >stand-in/xdg-open
chmod +x stand-in/xdg-open
cp plot folder/PLOT.HP1
# opens_pdf: a view of the page file makes PAGE.pdf in the cache, a PDF
# document, and opens it.
opens_pdf() {
    PATH=$scratch/stand-in:$PATH XDG_CACHE_HOME=$scratch/cache ./weft-open view PAGE.HPC &&
        pdf=$(cat opened) && [ "$(basename "$pdf")" = PAGE.pdf ] &&
        [ "${pdf#"$scratch"/cache/weft/}" != "$pdf" ] && head -c 5 "$pdf" | grep -q '^%PDF-'
}
check "weft-open view: the page file's PDF, opened" opens_pdf
check "weft-open convert: PLOT.tf1 beside the raster file" \
    sh -c './weft-open convert folder/PLOT.HP1 && [ -s folder/PLOT.tf1 ]'
echo "plain text" >notes.txt
check "weft-open convert: a text file says why it was not converted, and fails" \
    sh -c '! ./weft-open convert notes.txt 2>err && grep -q "notes.txt was not converted: weftconv: notes.txt: not a raster file" err'

echo "desktop: $passed passed, $failed failed, $skipped skipped"
((failed == 0))
