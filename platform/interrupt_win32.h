// What the Windows console reads need of the interrupt beyond platform.h.
#pragma once

namespace platform {

// Waits up to `milliseconds` for an interrupt to be recorded and returns
// whether one is. A console read that Ctrl-C breaks off ends as if the input
// had ended, and may do so before the console's handler, which runs on a
// thread of its own, has recorded the event.
bool interrupt_recorded_within(unsigned milliseconds);

}  // namespace platform
