// Every text weftrender prints. Errors and warnings go to standard error,
// each on one line starting with the program's name; the -v lines go to
// standard output (to standard error when the PDF itself goes there).
#pragma once

namespace weft::render_text {

constexpr const char* kProgram = "weftrender";

constexpr const char* kUsage =
    "Usage: weftrender [OPTION]... FILE...\n"
    "Shows PCL page files (such as the .HPC pages of wefttile) as a laser printer\n"
    "prints them, and raster files (.HP1, .HP2, .HP3) as the pictures they are: as\n"
    "PDF documents, or as PNG pictures of the sheets.\n"
    "\n"
    "  -o, --output=OUT       write every FILE to OUT, in order: OUT.pdf holds all\n"
    "                         their pages; OUT.png makes one picture a page\n"
    "                         (OUT.png, OUT-2.png, OUT-3.png, ...); - writes a PDF\n"
    "                         to standard output\n"
    "  -p, --pages=LIST       only these pages of each FILE: 1, 2-4, 1,3 ...\n"
    "  -r, --resolution=DPI   dots per inch of the PNG pictures of page files, 10 to\n"
    "                         1200 (default 300)\n"
    "  -s, --size=N           fit each PNG picture in N by N pixels, keeping its\n"
    "                         shape, in grey: each pixel as dark as the share of ink\n"
    "                         it covers (thumbnails); needs -o NAME.png\n"
    "      --paper=SIZE       letter (default) or a4\n"
    "  -v, --verbose          name each file written, with its page count\n"
    "  -h, --help             show this help and exit\n"
    "  -V, --version          show the version and exit\n"
    "\n"
    "Without -o, each FILE becomes a PDF beside it, its last extension replaced:\n"
    "SAMPLES.HPC -> SAMPLES.pdf. A raster file, known by its head whatever its\n"
    "name, is one page the size of its picture, at its own resolution.\n"
    "\n"
    "Examples:\n"
    "  weftrender SAMPLES.HPC                   writes SAMPLES.pdf\n"
    "  weftrender PLOT.HP1                      the drawing at its true size\n"
    "  weftrender -o all.pdf *.HPC *.HP1        one PDF of every page, in order\n"
    "  weftrender -r 150 -o sheet.png OLD.HPC   one 150-dpi picture a page\n"
    "  weftrender -p 1 -s 256 -o thumb.png F    a thumbnail of the first page\n"
    "  weftrender --paper a4 -v *.HPC           a PDF for each, on A4 sheets\n"
    "\n"
    "Exit status: 0 when every file was rendered, 1 when any failed, 2 for a\n"
    "wrong command line, 255 after Ctrl-C.\n";

// Complaints about the command line, after "weftrender: " and before the
// hint to --help, on standard error.
constexpr const char* kBadResolution = "resolution '%s' is not a whole number from 10 to 1200";
constexpr const char* kBadPaper = "paper '%s' is neither letter nor a4";
constexpr const char* kBadOutputKind = "output '%s' does not end in .pdf or .png";
constexpr const char* kBadPages =
    "pages '%s' are not a list of pages from 1 to 10000 such as 1, 2-4 or 1,3";
constexpr const char* kBadSize = "size '%s' is not a whole number from 1 to 10000";
constexpr const char* kSizeNeedsPng = "--size makes PNG pictures: give -o NAME.png";
constexpr const char* kNoOperand = "no page file named";

// One file's trouble, after "weftrender: NAME: ".
constexpr const char* kNoPage = "prints no page";
constexpr const char* kNoPagePicked = "has no page of those asked for (it has %d)";
constexpr const char* kOutputIsInput = "the output would overwrite the page file itself";
constexpr const char* kTooManyPages = "stopped after 10000 pages";
constexpr const char* kDrawingFailed = "drawing failed: %s";
constexpr const char* kNotEncoded = "the picture could not be encoded";
constexpr const char* kSkipped = "%llu command%s skipped";
constexpr const char* kOverflowed =
    "page %d holds more than a page may; the rest of it is left out";

// -v: one line per file written: a PDF with its page count, a PNG with its
// page's number.
constexpr const char* kWritten = "%s -> %s (%d page%s)\n";
constexpr const char* kWrittenPage = "%s -> %s (page %d)\n";

}  // namespace weft::render_text
