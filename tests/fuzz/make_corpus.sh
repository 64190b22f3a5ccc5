#!/bin/sh
# Writes the seed corpus of every fuzz target into tests/fuzz/corpus/<target>/:
# small files cut from the bundled samples, and the odd cases the unit tests
# use, each named by what it shows.
#
#   tests/fuzz/make_corpus.sh
#
# It runs from the repository root whatever the current directory, and
# replaces the corpus directories whole.
set -eu
cd "$(dirname "$0")/../.."
corpus=tests/fuzz/corpus
esc=$(printf '\033')

# seed TARGET NAME: the standard input becomes the seed NAME of TARGET.
seed() {
    cat >"$corpus/$1/$2"
}

# header WIDTH HEIGHT RESOLUTION: a raster file's header in the usual layout,
# the numbers written as given.
header() {
    printf '%sE%s&l0E%s*p%sx%s*p%sY%s*p0000x%s*p0000Y%s*t%sR%s*r1A' \
        "$esc" "$esc" "$esc" "$1" "$esc" "$2" "$esc" "$esc" "$esc" "$3" "$esc"
}

# records COUNT DATA_BYTES: COUNT row records, each its transfer command and
# DATA_BYTES bytes of a dot pattern.
records() {
    i=0
    while [ "$i" -lt "$1" ]; do
        printf '%s*b%04dW' "$esc" "$2"
        head -c "$2" /dev/zero | tr '\0' '\245'
        i=$((i + 1))
    done
}

# le16 NUMBER: NUMBER in two bytes, little-endian.
le16() {
    # shellcheck disable=SC2059  # the format is the two bytes' octal escapes
    printf "\\$(printf %03o $(($1 % 256)))\\$(printf %03o $(($1 / 256)))"
}

# The usual header is 51 bytes long; a tile's row record is 88.
header_bytes=51
tile_part=$((header_bytes + 2 * 88))

for target in raster_header list_file names raster_file raster_band options pcl_reader; do
    rm -rf "${corpus:?}/$target"
    mkdir -p "$corpus/$target"
done

# raster_header: the readings of a raster file's head.
head -c 60 samples/tile01.hp1 | seed raster_header tile_300dpi
head -c 60 samples/tile05.hp1 | seed raster_header resolution_of_two_digits
head -c 60 samples/odd.hp3 | seed raster_header width_not_a_multiple_of_8
head -c 60 samples/wide.hp2 | seed raster_header wide
header ' 640' '-48 ' 150 | seed raster_header sign_and_blanks_in_numbers
header 06400 0480 300 | seed raster_header five_digit_width
header 0640 0480 1200 | seed raster_header resolution_of_four_digits
{ printf '\r\n\t\v\f '; header 0640 0480 300; printf '\r\n'; } | seed raster_header blanks_around
header 0640 0480 300 | sed "s/${esc}E/${esc}e/" | seed raster_header tag_with_e
header 0640 0480 300 | head -c 40 | seed raster_header ends_in_the_numbers

# list_file: both programs' list readers.
seed list_file tiles <samples/tile.lst
seed list_file mixed_kinds <samples/mixed.lst
sed 's/$/\r/' samples/tile.lst | seed list_file crlf_line_ends
printf 'a.hp1\n\032b.hp1\n' | seed list_file ctrl_z_ends_the_list
{
    head -c 100 /dev/zero | tr '\0' 'x'
    printf '\n'
    head -c 79 /dev/zero | tr '\0' 'y'
    printf '\nz\n'
} | seed list_file lines_of_100_and_79
printf '  a.hp1\nold.hp1 new.hp1\n\t \n\nb.hp1 \t\nab\0cd.hp1\n' | seed list_file words_blanks_zero
i=1
while [ "$i" -le 17 ]; do
    printf 'f%d.hp1\r\n' "$i"
    i=$((i + 1))
done | seed list_file seventeen_lines

# names: one name; the output directory and current directory are the name
# split at its first zero byte; its first four bytes are width and height.
printf 'C:\\HPDIR\\MYPLOT.HP2' | seed names drive_and_directory
printf '..\\V1.2\\PLOT.HP1' | seed names parent_and_dotted_directory
printf 'PLOT.V1.HP3' | seed names two_dots
printf 'c:plot.hp1' | seed names drive_without_separator
printf 'd:\\ver1.2\\combo' | seed names dot_in_directory
printf '  old.hp1 new.hp1\t\n' | seed names list_line
printf '.\0/home/weft' | seed names dot_and_current_directory
printf '\0' | seed names empty_path
printf 'D:\0C:\\WORK/' | seed names drive_alone
{ le16 640; le16 480; } | seed names size_640_480
{ le16 1280; le16 960; } | seed names size_1280_960
{ le16 2400; le16 1800; } | seed names size_2400_1800

# raster_file: the converter's work on a whole raster file.
head -c $((header_bytes + 3 * 88)) samples/tile01.hp1 | seed raster_file tile_three_rows
head -c $((header_bytes + 2 * 88 + 30)) samples/odd.hp3 | seed raster_file odd_width_ends_in_a_row
head -c $((header_bytes + 2 * 108)) samples/poster.hp3 | seed raster_file poster_two_rows
head -c $((header_bytes - 1 + 2 * 88)) samples/tile05.hp1 | seed raster_file resolution_of_two_digits
{ header 0016 0003 300; records 3 2; } | seed raster_file small_whole_file
{ header 0013 0002 300; records 2 1; } | seed raster_file width_13
{ header 0016 0000 300; records 1 2; } | seed raster_file height_0
{ header 0016 0004 300; printf '\r\n'; records 4 2; } | seed raster_file line_end_after_tail

# raster_band: the combiner's band. The first byte picks 1 + value % 3 files,
# band value / 3 % 5 and the first file's buffering value / 15 % 3; each file
# but the last is preceded by its length.
{
    printf '\0'
    head -c $tile_part samples/tile01.hp1
} | seed raster_band one_file_first_band
{
    printf '\004'
    le16 $tile_part
    head -c $tile_part samples/tile02.hp1
    head -c $((header_bytes + 60)) samples/tile03.hp1
} | seed raster_band two_files_second_is_short
{
    printf '\016'
    le16 $tile_part
    head -c $tile_part samples/tile04.hp1
    le16 $((tile_part - 1))
    head -c $((tile_part - 1)) samples/tile05.hp1
    head -c $tile_part samples/tile06.hp1
} | seed raster_band three_files_last_band
{
    printf '\035'
    le16 $tile_part
    head -c $tile_part samples/tile07.hp1
    le16 $((header_bytes + 88 + 40))
    head -c $((header_bytes + 88 + 40)) samples/tile08.hp1
    head -c $tile_part samples/tile09.hp1
} | seed raster_band three_files_small_buffer_first
{
    printf '\037'
    le16 $tile_part
    head -c $tile_part samples/tile10.hp1
    head -c $tile_part samples/tile11.hp1
} | seed raster_band two_files_unbuffered_first

# options: command lines of the batch form. The first byte picks the program
# (even: weftconv, odd: wefttile), zero bytes separate the arguments.
printf '\000-v\000-o\000out\000a.hp1' | seed options conv_verbose_output
printf '\000--format=g4\000--\000-x.hp1' | seed options conv_format_dashdash
printf '\000-c\000-' | seed options conv_stdin_stdout
printf '\000-vx\000--verbose=1\000--ver' | seed options conv_errors
printf '\001-o\000-\000t01.hp1\000t02.hp1' | seed options tile_stdout
printf '\001--output\000\000--bogus' | seed options tile_empty_output

# pcl_reader: page files for the renderer. The first byte picks the paper:
# 0 letter, 1 A4.
{
    printf '\0%sE%s*p1200x70Y     PAGE.HPC    12:00:00  01/02/93%s*t300R' "$esc" "$esc" "$esc"
    printf '%s*p 260x 120Y%s*r1A' "$esc" "$esc"
    records 3 80
    printf '%s*rB%s*p 400x 650Y   TILE1.HP1%sE' "$esc" "$esc" "$esc"
} | seed pcl_reader tiled_page_one_tile
{ printf '\0'; head -c 400 samples/tile01.hp1; } | seed pcl_reader raster_file_head
{
    printf '\0%sE%s*t150R%s*p100x100Y%s*r1A' "$esc" "$esc" "$esc" "$esc"
    printf '%s*b0m2W\360\017%s*b1m2W\001\377%s*b2m5W\001\252\273\375\125' "$esc" "$esc" "$esc"
    printf '%s*b3m2W\001\377%s*b0W%s*b2Y%s*rC' "$esc" "$esc" "$esc" "$esc"
} | seed pcl_reader four_compression_methods
printf '\001%sE%s&l26A%s&l0EAB\r\nC\bD\tE%s&a720h-240VF\fG%s=H%s&k3G\rI\n' \
    "$esc" "$esc" "$esc" "$esc" "$esc" "$esc" | seed pcl_reader text_and_moves_on_a4
printf '\0%s%%-12345X@PJL ENTER LANGUAGE=PCL\n%sE%s(s0p10h12v0s0b3T%s)s4W%sE!!%s*c2WAB%s&p3XABC%s9Z' \
    "$esc" "$esc" "$esc" "$esc" "$esc" "$esc" "$esc" "$esc" | seed pcl_reader skipped_commands_with_data
printf '\0%sE%s*p+300x-100Y%s*b1W\377%s*r1A%s*b1w\3771W\201%s*p99999x99999YZ' \
    "$esc" "$esc" "$esc" "$esc" "$esc" "$esc" | seed pcl_reader implicit_raster_and_clamped_cursor
