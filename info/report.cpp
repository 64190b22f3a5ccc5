#include "info/report.h"

#include "common/break_guard.h"
#include "common/command_line.h"
#include "info/file_facts.h"
#include "info/json_form.h"
#include "info/messages.h"
#include "info/text_form.h"
#include "platform/platform.h"

namespace weft::info {

namespace {

// The text form: the description on standard output, each problem on
// standard error.
void report_text(const FileFacts& facts) {
    platform::console_write(text_description(facts));
    for (const std::string& problem : facts.problems) {
        report_failure(info_text::kProgram, facts.file, problem);
    }
}

// The JSON form: the object in the array; standard error only names a file
// that could not be read.
void report_json(const FileFacts& facts, bool first) {
    platform::console_write((first ? "[\n" : ",\n") + json_object(facts));
    if (!facts.read_failure.empty()) {
        report_failure(info_text::kProgram, facts.file, facts.read_failure);
    }
}

}  // namespace

int report_files(const InfoOptions& options) {
    int status = kExitComplete;
    bool first = true;
    for (const std::string& name : options.operands) {
        FileFacts facts = examine_file(name);
        if (options.json) {
            report_json(facts, first);
        } else {
            report_text(facts);
        }
        first = false;
        if (!facts.problems.empty()) {
            status = kExitError;
        }
        platform::poll_interrupt();
    }
    if (options.json) {
        platform::console_write("\n]\n");
    }
    return status;
}

}  // namespace weft::info
