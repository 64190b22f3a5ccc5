// The interrupt on Windows: Ctrl-C and Ctrl-Break, which the console reports
// to a handler installed with SetConsoleCtrlHandler. The system runs that
// handler on a thread of its own, so it only records the event (an atomic)
// and breaks off any read or write the main thread waits in; the layer's
// next check carries the interrupt out on the main thread, where the output
// file being written whole is removed first.
#include "platform/interrupt_win32.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <mutex>

#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

namespace {

// The interrupt record: the C signal number of the event (SIGINT for
// Ctrl-C, SIGBREAK for Ctrl-Break), 0 for none.
std::atomic<int> interrupt_signal{0};
// Set once interrupts are ignored: the handler then swallows them.
std::atomic<bool> ignoring{false};
InterruptAction interrupt_action = nullptr;
// The main thread, whose synchronous reads and writes the handler cancels.
HANDLE main_thread = nullptr;
// Held while the handler cancels and while the layer takes the record, so no
// cancellation reaches the writes that end the process.
std::mutex cancelling;
// How often the handler breaks off a wait until the record is taken: an
// event that comes after the layer's last check but before a read starts to
// wait would otherwise leave that read waiting, for ever on a silent pipe.
constexpr DWORD kCancelEveryMilliseconds = 10;

BOOL WINAPI record_interrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;  // closing the console, logging off: the system's way
    }
    if (ignoring.load()) {
        return TRUE;
    }
    interrupt_signal.store(event == CTRL_C_EVENT ? SIGINT : SIGBREAK);
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(cancelling);
            if (interrupt_signal.load() == 0 || ignoring.load()) {
                break;
            }
            CancelSynchronousIo(main_thread);
        }
        Sleep(kCancelEveryMilliseconds);
    }
    return TRUE;
}

}  // namespace

void install_interrupt_handler(InterruptAction action) {
    interrupt_action = action;
    // GetCurrentThread gives a pseudo handle that means the calling thread:
    // the handler's thread needs a real one.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
    SetConsoleCtrlHandler(record_interrupt, TRUE);
}

void ignore_interrupts() {
    std::lock_guard<std::mutex> hold(cancelling);
    ignoring.store(true);
}

void poll_interrupt() {
    if (interrupt_signal.load(std::memory_order_relaxed) == 0 || interrupt_action == nullptr) {
        return;
    }
    int signal_number = 0;
    {
        // The action ends the process: from here on no interrupt may break
        // off the writes it makes.
        std::lock_guard<std::mutex> hold(cancelling);
        signal_number = interrupt_signal.exchange(0);
        ignoring.store(true);
    }
    if (signal_number != 0) {
        abandon_pending_output();
        interrupt_action(signal_number);
    }
}

bool interrupt_recorded_within(unsigned milliseconds) {
    constexpr unsigned kStep = 5;
    for (unsigned waited = 0; interrupt_signal.load() == 0; waited += kStep) {
        if (waited >= milliseconds) {
            return false;
        }
        Sleep(kStep);
    }
    return true;
}

}  // namespace platform
