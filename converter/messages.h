// Every text the converter prints. Names are printed as the program holds
// them.
#pragma once

namespace weft::converter_text {

// Help text, printed only when the program is started without arguments.
constexpr const char* kBanner = "WEFTCONV  -  LaserJet raster files to TIFF\n\n";
// kBanner and kHelp1 to kHelp4 are printed together in this order by take_inputs through
// "%s%s%s%s%s".
constexpr const char* kHelp1 =
    "Convert bitmap files for the HP Laserjet (TM) to TIFF (Tag Image File Format).\n"
    "All input bitmaps must have an extension of .HP1, .HP2 or .HP3 .  They must be\n"
    "in the current directory or must include the path, eg.  C:\\ HPDIR\\MYPLOT.HP2 .\n\n";
constexpr const char* kHelp2 =
    "The input file can be a single bitmap or it can be a list of up to 15 bitmaps,\n"
    "one per line.  An input list must have the extension .LST, eg.  GROUP.LST .\n\n";
constexpr const char* kHelp3 =
    "Output files will have the same name as the input bitmap, but the extension .HPN"
    "will be replaced by .TFN .  Disk motion and conversion time will be reduced if\n"
    "an output path is specified on a drive other than that of the input bitmaps.  A\n"
    "RAM disk is excellent if it has adequate space, eg.  D:\\TIFFDIR.\n\n";
constexpr const char* kHelp4 =
    "The input file and output path could have been given on the command line, eg.\n\n"
    "    WEFTCONV  GROUP.LST  D:\\TIFFDIR\n\n";

// Each prompt ends in " ? " with no line feed, so the answer is typed on the same line.
constexpr const char* kAskInput = "Enter input file.\n ? ";
constexpr const char* kAskOutputPath = "\n\nEnter output path (or  .  for current directory).\n ? ";

// Status line, row 14: the file's name from column 5, the progress mark at
// column 55.
constexpr const char* kStatusFile = "Input file: %-40s";
// Ten characters wide.
constexpr const char* kProgressOn = "CONVERTING";
// Ten spaces, as wide as kProgressOn, so printing it at the same column wipes the mark out.
constexpr const char* kProgressOff = "          ";

// The last thing the classic form prints after every file has been converted.
constexpr const char* kEndOfRun = "\n";

// Errors (standard output).
constexpr const char* kCannotOpen = "\n\nCannot open file %s\n";
// The %s name is the one the program holds: lowercased for a single input, and in its own case for
// a list entry.
constexpr const char* kNotRaster = "\n\nInput file  %s  was not created by KD for HP\n";
// The two numbers are the header's width and height in that order; a width of -1 and a height of
// 300 print as "-1 x 300".
constexpr const char* kNegativeSize = "\n\nInput file  %s  has a negative size  %d x %d\n";
constexpr const char* kOutputIsInput = "\n\nOutput file  %s  is the input file itself\n";
// fill_list_table reports this when open_list_file finds a raster file where a list was named.
constexpr const char* kListIsRaster = "\n\nList file  %s  is a raster file, not a list\n";
constexpr const char* kEmptySize = "\n\nInput file  %s  has an empty size  %d x %d\n";
// Given to ask for both prompts.
constexpr const char* kNoAnswer = "\n\nNo answer: the input has ended\n";

// Prefixes of the reports of failed reads and writes (standard error).
constexpr const char* kInputFailed = "\n\n*** Input file ";
// kInputFailed and kOutputFailed are handed to fail_stream together with the system's error text
// of the conversion.
constexpr const char* kOutputFailed = "\n\n*** Output file ";

// ---- The batch form ----------------------------------------------------

constexpr const char* kProgram = "weftconv";

// Covers both forms in one text. The second form's limit of 15 matches the table slots that
// read_list_entries fills.
constexpr const char* kUsage =
    "Usage: weftconv [OPTION]... FILE...\n"
    "       weftconv [INPUT [OUTDIR]]\n"
    "Convert raster files for PCL laser printers (.HP1, .HP2, .HP3) into TIFF files.\n"
    "\n"
    "The first form is for scripts. Each FILE is a raster file, or a list file (a\n"
    "name containing .lst) that names raster files, one per line; '-' reads a raster\n"
    "file from standard input. A file that fails is reported on standard error and\n"
    "the run goes on with the next.\n"
    "\n"
    "  -o, --output-dir=DIR  write the TIFF files into DIR (default: the current one)\n"
    "  -c, --stdout          write the output of the one FILE to standard output\n"
    "  -f, --format=FORMAT   write FORMAT: tiff (the default, uncompressed), g4 (TIFF\n"
    "                        with CCITT Group 4 compression), png or pbm\n"
    "  -v, --verbose         print a line for each file written\n"
    "  -h, --help            print this help and exit\n"
    "  -V, --version         print the version and exit\n"
    "\n"
    "The second form, started bare or with one or two arguments, asks for what it is\n"
    "not given and shows its progress on the screen. INPUT is a raster file or a\n"
    "list of up to 15; OUTDIR defaults to the current directory.\n"
    "\n"
    "Each output file takes its raster file's name up to the first dot and, for\n"
    "TIFF, by the picture's size the extension .tf1 (640 dots wide), .tf2 (1280 dots\n"
    "wide), .TFP (wider than high) or .TFL (other sizes); .png and .pbm otherwise.\n"
    "\n"
    "Exit status: 0 when every file was converted, 1 when any failed, 2 for a wrong\n"
    "command line, 255 after Ctrl-C.\n"
    "\n"
    "Examples:\n"
    "  weftconv -o tiff plot.hp1 group.lst\n"
    "  weftconv -f g4 -o archive *.HP1\n"
    "  weftconv -c - < plot.hp1 | tifftopnm | pnmtopng > plot.png\n"
    "  find archive -iname '*.hp[123]' -print0 | xargs -0 -P \"$(nproc)\" -n 200 weftconv -o out\n";

// Verbose, one line per file written: input -> output (width x height, dpi).
constexpr const char* kWritten = "%s -> %s (%d x %d, %d dpi)\n";
// The name standard input and output go by in reports and verbose lines.
constexpr const char* kStandardStream = "-";

// Complaints about the command line (status 2).
constexpr const char* kNoOperand = "missing file operand";
// check_operands returns this when --stdout is given with more than one operand, or with a single
// operand whose name contains ".lst".
constexpr const char* kStdoutTakesOne = "--stdout takes exactly one raster file";
// Returned when any operand is "-" and --stdout is absent.
constexpr const char* kStdinNeedsStdout =
    "standard input ('-') can only be converted with --stdout";
constexpr const char* kNoTiffToTerminal = "will not write image data to a terminal";
// take_format fills %s with the name given, when format_named knows no such format.
constexpr const char* kUnknownFormat = "unknown format '%s' (tiff, g4, png or pbm)";
// Returned when the format is known but format_built says this build cannot write it.
constexpr const char* kFormatNotBuilt = "format '%s' is not built into this weftconv";

// Reasons a file was not converted, after "weftconv: NAME: ". Failed opens,
// reads and writes give the system's own text.
constexpr const char* kReasonNotRaster = "not a raster file";
// refusal_reason fills both numbers from the header: a 0-wide, 300-high picture uses the
// empty-size text and reads "empty size 0 x 300".
constexpr const char* kReasonNegativeSize = "negative size %d x %d";
constexpr const char* kReasonEmptySize = "empty size %d x %d";
constexpr const char* kReasonOutputIsInput = "would replace an input file";
constexpr const char* kReasonListIsRaster = "a raster file, not a list";
constexpr const char* kReasonNotEncoded = "the picture could not be encoded";

}  // namespace weft::converter_text
