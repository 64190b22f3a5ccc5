/*
 * Keeps the user's Ctrl-Break flag in saved_break_flag, which start_protocol sets and every exit
 * path and the interrupt handler write back before ending the process.
 */
#include "common/break_guard.h"

#include "platform/platform.h"

namespace weft {

std::uint8_t saved_break_flag = 0;

namespace {
constexpr std::uint8_t kGet = 0;
constexpr std::uint8_t kSet = 1;
}  // namespace

std::uint8_t break_state(std::uint8_t op, std::uint8_t value) {
    if (op == kSet) {
        platform::set_break_flag(value);
    }
    return platform::get_break_flag();
}

void on_interrupt(int /*signal_number*/) {
    platform::ignore_interrupts();
    break_state(kSet, saved_break_flag);
    platform::flush_all_streams();
    platform::exit_process(kExitInterrupted);
}

void start_protocol() {
    // The flag must be saved before it is turned on, or every restore would put back 1 instead of
    // the user's setting.
    saved_break_flag = break_state(kGet, 0);
    break_state(kSet, 1);
    platform::install_interrupt_handler(on_interrupt);
    platform::prepare_process();
    platform::prepare_console();
}

void end_protocol() {
    end_run(kExitComplete);
}

void end_run(int status) {
    platform::flush_all_streams();
    break_state(kSet, saved_break_flag);
    platform::exit_process(status);
}

void error_exit() {
    // Unlike end_run, this does not flush the streams itself.
    break_state(kSet, saved_break_flag);
    platform::exit_process(kExitError);
}

}  // namespace weft
