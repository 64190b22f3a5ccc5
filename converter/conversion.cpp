#include "converter/conversion.h"

#include "common/byte_sink.h"
#include "common/format.h"
#include "common/names.h"
#include "converter/messages.h"
#include "converter/output_name.h"
#include "converter/row_copy.h"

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

std::string refusal_reason(HeaderVerdict verdict, const RasterHeader& header) {
    switch (verdict) {
        case HeaderVerdict::negative_size:
            return format(converter_text::kReasonNegativeSize, header.width, header.height);
        case HeaderVerdict::empty_size:
            return format(converter_text::kReasonEmptySize, header.width, header.height);
        case HeaderVerdict::not_raster:
        case HeaderVerdict::fine:  // not met: a fine head is not refused
            break;
    }
    return converter_text::kReasonNotRaster;
}

std::string output_file_name(std::string_view output_path, std::string_view entry,
                             const RasterHeader& header, ImageFormat format) {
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

namespace {

// Returns the outcome `end`, with the system's text of the error just met.
Conversion failed(Conversion conversion, ConversionEnd end) {
    conversion.end = end;
    conversion.error = platform::error_text();
    return conversion;
}

// Opens the raster file that `request` names; false when it cannot.
bool open_raster(const ConversionRequest& request, platform::Stream& raster) {
    if (request.from_standard_input) {
        raster = platform::standard_input();
        return true;
    }
    return platform::open_stream(raster, request.spelling, platform::OpenMode::read_binary);
}

// Opens the output that `request` asks for, named `output_name`; false when
// it cannot.
bool open_output(const ConversionRequest& request, const std::string& output_name,
                 platform::OutputFile& output) {
    if (request.to_standard_output) {
        output = platform::standard_output_file();
        return true;
    }
    if (request.whole_or_absent) {
        return platform::open_output(output, output_name, converter_text::kProgram);
    }
    return platform::open_stream(output.stream, output_name, platform::OpenMode::write_binary);
}

// Writes the picture of the open `raster` into the open `output` and closes
// both; returns where that stopped. A failed output is abandoned: written
// whole or absent, it leaves nothing; written in place, what was written.
Conversion write_output(const ConversionRequest& request, Conversion conversion,
                        platform::Stream& raster, platform::OutputFile& output) {
    const RasterHeader& header = conversion.header;
    CopyResult copied = copy_picture(raster, picture_of(header), request.format,
                                     stream_sink(output.stream), request.show_progress);
    std::string error = platform::error_text();
    platform::close_stream(raster);
    // Data still buffered is written out here; a failure would otherwise
    // leave a short file behind a complete run. An output written whole
    // then waits, finished, for the batch to put it in place.
    if (copied != CopyResult::done) {
        platform::abandon_output(output);
    } else if (!platform::finish_output(output)) {
        copied = CopyResult::write_failed;
        error = platform::error_text();
    }
    switch (copied) {
        case CopyResult::done:
            return conversion;
        case CopyResult::read_failed:
            conversion.end = ConversionEnd::read_failed;
            break;
        case CopyResult::write_failed:
            conversion.end = ConversionEnd::write_failed;
            break;
        case CopyResult::encode_failed:
            conversion.end = ConversionEnd::not_encoded;
            break;
    }
    conversion.error = error;
    return conversion;
}

}  // namespace

Conversion convert_raster(const ConversionRequest& request) {
    Conversion conversion;
    platform::Stream raster;
    if (!open_raster(request, raster)) {
        return failed(conversion, ConversionEnd::input_not_opened);
    }
    if (request.opened) {
        request.opened();
    }
    conversion.verdict =
        judge_header(conversion.header, read_full_header(raster, conversion.header));
    if (conversion.verdict != HeaderVerdict::fine) {
        platform::close_stream(raster);
        conversion.end = ConversionEnd::head_refused;
        return conversion;
    }
    conversion.output_name = request.to_standard_output
                                 ? std::string(converter_text::kStandardStream)
                                 : output_file_name(request.output_path, request.entry,
                                                    conversion.header, request.format);
    if (!request.to_standard_output &&
        replaces_input(conversion.output_name, raster, request.list_file)) {
        platform::close_stream(raster);
        conversion.end = ConversionEnd::output_is_input;
        return conversion;
    }
    platform::OutputFile output;
    if (!open_output(request, conversion.output_name, output)) {
        conversion = failed(conversion, ConversionEnd::output_not_opened);
        platform::close_stream(raster);
        return conversion;
    }
    return write_output(request, conversion, raster, output);
}

}  // namespace weft
