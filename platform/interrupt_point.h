// The check that every operation of the platform layer makes around its
// work: a recorded interrupt is carried out before the operation starts and
// again when it has ended, which is where MS-DOS delivers Ctrl-C.
#pragma once

#include "platform/platform.h"

namespace platform {

struct InterruptPoint {
    InterruptPoint() { poll_interrupt(); }
    ~InterruptPoint() { poll_interrupt(); }
    InterruptPoint(const InterruptPoint&) = delete;
    InterruptPoint& operator=(const InterruptPoint&) = delete;
};

}  // namespace platform
