// The guard around every run: it turns the Ctrl-Break checking flag on for as
// long as the run lasts, puts the user's own setting back on every way out,
// and turns an interrupt (Ctrl-C) into an orderly end with status 255.
#pragma once

#include <cstdint>

namespace weft {

// Exit statuses of every program.
constexpr int kExitComplete = 0;
constexpr int kExitError = 1;
constexpr int kExitInterrupted = 255;

// The checking flag as it was when the run started: 0 off, 1 on.
extern std::uint8_t saved_break_flag;

// Gets (op 0) or sets (op 1) the Ctrl-Break checking flag to `value`; returns
// the flag as it then stands.
std::uint8_t break_state(std::uint8_t op, std::uint8_t value);

// The interrupt action: ignores further interrupts, puts the flag back,
// writes out and closes every stream and ends the process with status 255.
[[noreturn]] void on_interrupt(int signal_number);

// Saves the flag, turns checking on, installs on_interrupt and prepares the
// process and the console. The first thing each program does.
void start_protocol();
// Closes every stream still open, puts the flag back and ends with status 0.
[[noreturn]] void end_protocol();
// The same, ending with `status`: how a run of the batch form ends, whose
// status tells whether every file was done.
[[noreturn]] void end_run(int status);
// Puts the flag back and ends with status 1; called right after an error
// message.
[[noreturn]] void error_exit();

}  // namespace weft
