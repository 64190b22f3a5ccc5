// Every text the combiner prints. Names are printed as the program holds them:
// the list-file name as typed, every other name uppercased.
#pragma once

namespace weft::combiner_text {

// Help text, printed only when the program is started without arguments.
constexpr const char* kBanner = "WEFTTILE  -  up to 15 LaserJet raster files on one page\n\n";
constexpr const char* kHelp1 =
    "Combine small HP Laserjet (TM) files from KELDRAN DRAW to print up to 15 on a\n"
    "single page.\n\n";
constexpr const char* kHelp2 =
    "The input file is a list containing names of .HP1 files, one per line.  Paths\n"
    "may be included with the names if the files are not in the current directory.\n\n";
constexpr const char* kHelp3 =
    "The output file name for the combination may also include a path.  The file\n"
    "extension will automatically be made .HPC.  Disk motion and run time will be\n"
    "reduced if the output file is on a drive other than that of the input files.\n"
    "A RAM disk is excellent for either input or ouput.\n\n";
constexpr const char* kHelp4 =
    "The input list and the output file could have been given on the command line,\n"
    "eg.\n\n"
    "    WEFTTILE  GROUP.LST  D:\\OUTDIR\\MYCOMBO\n\n";

// Prompts; each is answered by one word.
constexpr const char* kAskList = "Enter input list file.\n ? ";
constexpr const char* kAskOutput = "\n\nEnter output file name (and path).\n ? ";

// After the echo of the list: the full output file name.
constexpr const char* kOutputFile = "\n\n    Output file: %s\n\n";

// Status line, row 14 from column 5: "Input file:" for a band of one image,
// "Input files:" for two or three, then each image's name as it is opened.
constexpr const char* kStatusStart = "Input file";
constexpr const char* kStatusOne = ":";
constexpr const char* kStatusMore = "s:";
constexpr const char* kStatusName = " %-20s";
// Printed with a single blank: 80 blanks wipe the status line at the end of
// each band (the last four wrap onto the row below).
constexpr const char* kStatusWipe = "%80s";

// Errors (standard output). The list file's message has no blank after the
// asterisks; the others have one. None but the size message ends in a line
// end, and the size message starts right after the name on the status line.
constexpr const char* kCannotOpenList = "\n\n***Cannot open file %s";
constexpr const char* kCannotOpenOutput = "\n\n*** Cannot open file %s";
constexpr const char* kCannotOpenRaster = "\n\n*** Cannot open file %s";
constexpr const char* kWrongSize =
    "File  %s  has size  %d x %d.\nSize must be 640 x 480.  Processing stopped.\n";
constexpr const char* kNoAnswer = "\n\nNo answer: the input has ended\n";
// The page file would be the list or one of the raster files it names:
// creating it would empty that file.
constexpr const char* kOutputIsInput = "\n\nOutput file  %s  is the input file itself\n";
// The list file begins as a raster file does: its bytes are no names.
constexpr const char* kListIsRaster = "\n\nList file  %s  is a raster file, not a list\n";

// ---- The batch form ----------------------------------------------------

constexpr const char* kProgram = "wefttile";

constexpr const char* kUsage =
    "Usage: wefttile [OPTION]... FILE...\n"
    "       wefttile [LIST [OUTPUT]]\n"
    "Tile raster files of 640 x 480 dots (.HP1) onto printer pages, 15 to a page in\n"
    "five bands of three, each labelled with its name, under a title line with the\n"
    "page file's name, the time and the date. The page file (.HPC) holds PCL\n"
    "commands, to be sent to a PCL printer unchanged.\n"
    "\n"
    "The first form is for scripts. Each FILE is a raster file, named as it is, and\n"
    "the tiles follow their order; more than 15 make more pages. A file that cannot\n"
    "be read or is not 640 x 480 dots is reported on standard error and left out.\n"
    "\n"
    "  -o, --output=PAGE  write the page file PAGE (default: WEFTTILE.HPC);\n"
    "                     '-' writes it to standard output\n"
    "  -v, --verbose      print a line for the page file written\n"
    "  -h, --help         print this help and exit\n"
    "  -V, --version      print the version and exit\n"
    "\n"
    "The second form, started bare or with one or two arguments, asks for what it is\n"
    "not given and shows its progress on the screen. LIST names up to 15 raster\n"
    "files, one per line: the last word of each, uppercased, given .HP1. OUTPUT is\n"
    "uppercased and given .HPC (default: WEFTTILE.HPC).\n"
    "\n"
    "Exit status: 0 when every file was tiled, 1 when any failed, 2 for a wrong\n"
    "command line, 255 after Ctrl-C.\n"
    "\n"
    "Examples:\n"
    "  wefttile -o plots.hpc *.HP1\n"
    "  wefttile -o - *.HP1 | lp -o raw\n";

// The page file's name for standard output, in reports and verbose lines.
constexpr const char* kStandardStream = "-";

// Verbose: the page file written, its tiles and pages; the plural's "s"
// comes as an argument, empty for one.
constexpr const char* kWritten = "%s: %d tile%s on %d page%s\n";

// Complaints about the command line (status 2).
constexpr const char* kNoOperand = "missing file operand";
constexpr const char* kNoPageToTerminal = "will not write a page file to a terminal";

// Reasons a file was left out, or the page file not written, after
// "wefttile: NAME: ". Failed opens, reads and writes give the system's text.
constexpr const char* kReasonWrongSize = "size %d x %d, not 640 x 480";
constexpr const char* kReasonOutputIsInput = "would replace an input file";
constexpr const char* kReasonNothingToTile = "not written: no file could be tiled";

}  // namespace weft::combiner_text
