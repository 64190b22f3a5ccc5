// The check a fuzz target makes of what must always hold. A failed check
// names itself and aborts; libFuzzer reports the abort as a finding and keeps
// the input that led to it.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition, message)                                                             \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n  (%s)\n", __FILE__, __LINE__, message, \
                         #condition);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
