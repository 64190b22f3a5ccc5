// What the programs print, built independently of them for the end-to-end,
// fault and terminal tests to compare with.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The prompts, each as one line; the program then prints a line end and
// " ? " and reads the answer on that line.
inline const std::string kConverterAskInput = "Enter input file.";
inline const std::string kConverterAskPath = "Enter output path (or  .  for current directory).";
inline const std::string kCombinerAskList = "Enter input list file.";
inline const std::string kCombinerAskOutput = "Enter output file name (and path).";
// What either program prints when its standard input ends before an answer.
inline const std::string kNoAnswer = "\n\nNo answer: the input has ended\n";

// Returns the echo of a list's entries, as both programs print it: each
// numbered in 10 columns, a colon and a blank, the name in at least 13
// columns; three to a line.
std::string echo_text(const std::vector<std::string>& entries);

// Returns the converter's status line for a file of `height` rows when
// standard output is not a terminal: "Input file: " and the name in 40
// characters, then the progress mark, "CONVERTING" for rows 0 to 15, ten
// blanks for rows 16 to 31, and so on, printed once per change.
std::string status_text(const std::string& name, int height);

}  // namespace testing_support
