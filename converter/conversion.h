// The steps of converting one raster file that both forms of the converter
// take, each telling its outcome for the form to report in its own way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "pcl/raster_header.h"
#include "converter/output_format.h"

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

// Returns the name of the output file for the raster file `entry`:
// `output_path` (settled: empty or ending in a separator), the entry's base
// name and the extension of `format` for the picture's size.
std::string output_file_name(std::string_view output_path, std::string_view entry,
                             const RasterHeader& header, OutputFormat format = OutputFormat::tiff);

// True when creating `output_name` would empty the open raster file or the
// list file `list_file`: the same file under this or another name.
bool replaces_input(const std::string& output_name, const platform::Stream& raster,
                    const std::optional<platform::FileId>& list_file);

}  // namespace weft
