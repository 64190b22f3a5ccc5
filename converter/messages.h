// Every text the converter prints. Names are printed as the program holds
// them.
#pragma once

namespace weft::converter_text {

// Help text, printed only when the program is started without arguments.
constexpr const char* kBanner = "WEFTCONV  -  LaserJet raster files to TIFF\n\n";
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

constexpr const char* kAskInput = "Enter input file.\n ? ";
constexpr const char* kAskOutputPath = "\n\nEnter output path (or  .  for current directory).\n ? ";

// Status line, row 14: the file's name from column 5, the progress mark at
// column 55.
constexpr const char* kStatusFile = "Input file: %-40s";
constexpr const char* kProgressOn = "CONVERTING";
constexpr const char* kProgressOff = "          ";

constexpr const char* kEndOfRun = "\n";

// Errors (standard output).
constexpr const char* kCannotOpen = "\n\nCannot open file %s\n";
constexpr const char* kNotRaster = "\n\nInput file  %s  was not created by KD for HP\n";
constexpr const char* kNegativeSize = "\n\nInput file  %s  has a negative size  %d x %d\n";
constexpr const char* kOutputIsInput = "\n\nOutput file  %s  is the input file itself\n";
constexpr const char* kNoAnswer = "\n\nNo answer: the input has ended\n";

// Prefixes of the reports of failed reads and writes (standard error).
constexpr const char* kInputFailed = "\n\n*** Input file ";
constexpr const char* kOutputFailed = "\n\n*** Output file ";

}  // namespace weft::converter_text
