// The conversion of one raster file, written once for both forms of the
// converter: open it, judge its head, name the output, refuse an output that
// is an input, write, close. Each step tells its outcome as a value, for the
// form to report in its own way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "converter/output_format.h"
#include "pcl/raster_header.h"
#include "platform/platform.h"

namespace weft {

// Returns whether the converter takes `name` for a list file: it contains
// ".lst" in any case.
bool is_list_name(std::string_view name);

// What the converter makes of a raster file's header.
enum class HeaderVerdict {
    fine,
    not_raster,     // a field is missing, or the tag or tail is not a raster file's
    negative_size,  // a width or height below 0
    empty_size,     // a width or height of 0: a TIFF file no reader opens
};

// Returns the verdict on a header that read_full_header filled `count`
// fields of.
HeaderVerdict judge_header(const RasterHeader& header, int count);

// Returns the reason a head is refused for its `verdict` (not fine), as the
// batch form reports it after "PROGRAM: NAME: ".
std::string refusal_reason(HeaderVerdict verdict, const RasterHeader& header);

// Returns the name of the output file for the raster file `entry`:
// `output_path` (settled: empty or ending in a separator), the entry's base
// name and the extension of `format` for the picture's size.
std::string output_file_name(std::string_view output_path, std::string_view entry,
                             const RasterHeader& header, ImageFormat format = ImageFormat::tiff);

// True when creating `output_name` would empty the open raster file or the
// list file `list_file`: the same file under this or another name.
bool replaces_input(const std::string& output_name, const platform::Stream& raster,
                    const std::optional<platform::FileId>& list_file);

// What a form asks of the conversion of one raster file.
struct ConversionRequest {
    std::string_view entry;            // the raster file's name: the output is named after it
    std::string_view spelling;         // the name it is opened by
    bool from_standard_input = false;  // read standard input instead
    std::string_view output_path;      // settled: empty or ending in a separator
    bool to_standard_output = false;   // write standard output instead of a file
    ImageFormat format = ImageFormat::tiff;
    bool show_progress = false;  // the progress mark on the status line
    // The output file takes its name only once it is whole: a failure or a
    // stop leaves none, and an older file of the name stays as it was. The
    // finished file waits for platform::place_outputs to take its name.
    // Without it the file is written in place and what was written stays.
    bool whole_or_absent = false;
    // The list file that named the raster file, which no output may replace.
    std::optional<platform::FileId> list_file{};
    // Told once the raster file is open, before its head is read.
    std::function<void()> opened{};
};

// Where the conversion of one raster file stopped.
enum class ConversionEnd {
    done,
    input_not_opened,   // the raster file cannot be opened
    head_refused,       // the head's verdict is not fine
    output_is_input,    // the output would replace an input file
    output_not_opened,  // the output file cannot be created
    read_failed,        // reading the rows failed
    write_failed,       // writing or closing the output failed
    not_encoded,        // the library of the output format refused the picture
};

// How the conversion of one raster file ended.
struct Conversion {
    ConversionEnd end = ConversionEnd::done;
    HeaderVerdict verdict = HeaderVerdict::fine;
    RasterHeader header{};      // as read, once the file was opened
    std::string output_name{};  // once the head was judged fine ("-" for standard output)
    std::string error{};        // the system's text of a failed open, read or write
};

// Converts one raster file as `request` asks: both files are closed when it
// returns, and a failed one is left as far as it was written unless the
// request removes it.
Conversion convert_raster(const ConversionRequest& request);

}  // namespace weft
