// Every text weftrender prints. Errors and warnings go to standard error,
// each on one line starting with the program's name; the -v lines go to
// standard output (to standard error when the PDF itself goes there).
#pragma once

namespace weft::render_text {

constexpr const char* kProgram = "weftrender";

constexpr const char* kUsage =
    "Usage: weftrender [OPTION]... PAGEFILE...\n"
    "Shows PCL page files (such as the .HPC pages of wefttile) as a laser printer\n"
    "prints them: as PDF documents, or as PNG pictures of the sheets.\n"
    "\n"
    "  -o, --output=OUT       write to OUT, one PAGEFILE only: OUT.pdf holds every\n"
    "                         page; OUT.png makes one picture a page (OUT.png,\n"
    "                         OUT-2.png, OUT-3.png, ...); - writes a PDF to\n"
    "                         standard output\n"
    "  -r, --resolution=DPI   dots per inch of PNG pictures, 10 to 1200 (default 300)\n"
    "      --paper=SIZE       letter (default) or a4\n"
    "  -v, --verbose          name each file written, with its page count\n"
    "  -h, --help             show this help and exit\n"
    "  -V, --version          show the version and exit\n"
    "\n"
    "Without -o, each PAGEFILE becomes a PDF beside it, its last extension\n"
    "replaced: SAMPLES.HPC -> SAMPLES.pdf.\n"
    "\n"
    "Examples:\n"
    "  weftrender SAMPLES.HPC                   writes SAMPLES.pdf\n"
    "  weftrender -r 150 -o sheet.png OLD.HPC   one 150-dpi picture a page\n"
    "  weftrender --paper a4 -v *.HPC           a PDF for each, on A4 sheets\n"
    "\n"
    "Exit status: 0 when every file was rendered, 1 when any failed, 2 for a\n"
    "wrong command line, 255 after Ctrl-C.\n";

// Complaints about the command line, after "weftrender: " and before the
// hint to --help, on standard error.
constexpr const char* kBadResolution = "resolution '%s' is not a whole number from 10 to 1200";
constexpr const char* kBadPaper = "paper '%s' is neither letter nor a4";
constexpr const char* kBadOutputKind = "output '%s' does not end in .pdf or .png";
constexpr const char* kNoOperand = "no page file named";
constexpr const char* kOutputForMany = "-o takes one page file, not %d";

// One file's trouble, after "weftrender: NAME: ".
constexpr const char* kNoPage = "prints no page";
constexpr const char* kOutputIsInput = "the output would overwrite the page file itself";
constexpr const char* kTooManyPages = "stopped after 10000 pages";
constexpr const char* kDrawingFailed = "drawing failed: %s";
constexpr const char* kSkipped = "%llu command%s skipped";
constexpr const char* kOverflowed =
    "page %d holds more than a page may; the rest of it is left out";

// -v: one line per file written: a PDF with its page count, a PNG with its
// page's number.
constexpr const char* kWritten = "%s -> %s (%d page%s)\n";
constexpr const char* kWrittenPage = "%s -> %s (page %d)\n";

}  // namespace weft::render_text
