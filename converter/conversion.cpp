#include "converter/conversion.h"

#include "common/names.h"
#include "converter/output_name.h"

namespace weft {

bool is_list_name(std::string_view name) {
    return lowercase_ascii(name).find(".lst") != std::string::npos;
}

HeaderVerdict judge_header(const RasterHeader& header, int count) {
    if (!check_header(header, count)) {
        return HeaderVerdict::not_raster;
    }
    if (header.width < 0 || header.height < 0) {
        return HeaderVerdict::negative_size;
    }
    if (header.width == 0 || header.height == 0) {
        return HeaderVerdict::empty_size;
    }
    return HeaderVerdict::fine;
}

std::string output_file_name(std::string_view output_path, std::string_view entry,
                             const RasterHeader& header, OutputFormat format) {
    std::string name(output_path);
    name += base_name(entry);
    name += format_extension(format, header.width, header.height);
    return name;
}

bool replaces_input(const std::string& output_name, const platform::Stream& raster,
                    const std::optional<platform::FileId>& list_file) {
    std::optional<platform::FileId> output = platform::file_id(output_name, true);
    return output && (output == platform::file_id(raster) || output == list_file);
}

}  // namespace weft
