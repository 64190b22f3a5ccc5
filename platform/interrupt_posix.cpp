// The interrupt on POSIX: SIGINT, and SIGTERM (the polite request to stop
// that `kill`, `timeout` and service managers send), recorded by its
// handler and carried out at the layer's next check, where the output file
// being written whole is removed first. The handler is installed without
// SA_RESTART, so a read blocked at a prompt returns EINTR and the check
// after it runs.
#include <csignal>
#include <ctime>

#include "platform/platform.h"
#include "platform/platform_system.h"

namespace platform {

namespace {

// The interrupt record: set by the signal handler, read by the layer.
volatile std::sig_atomic_t interrupt_signal = 0;
InterruptAction interrupt_action = nullptr;
// A SIGINT that comes after the layer's last check but before a read starts
// to wait would leave that read waiting, for ever on a silent pipe or
// terminal. So once a signal is recorded, this timer breaks off any wait
// every few milliseconds (its signal, SIGALRM, does nothing else) until the
// layer has carried the interrupt out.
timer_t wakeup_timer{};
bool have_wakeup_timer = false;
constexpr long kWakeupNanoseconds = 10'000'000;

extern "C" void record_interrupt(int signal_number) {
    interrupt_signal = signal_number;
    if (have_wakeup_timer) {
        itimerspec every{};
        every.it_value.tv_nsec = kWakeupNanoseconds;
        every.it_interval.tv_nsec = kWakeupNanoseconds;
        timer_settime(wakeup_timer, 0, &every, nullptr);  // safe in a handler
    }
}

extern "C" void break_off_wait(int) {}

// Installs `handler` for `signal_number` without SA_RESTART: a blocked read
// returns EINTR.
void handle_signal(int signal_number, void (*handler)(int)) {
    struct sigaction handling {};
    handling.sa_handler = handler;
    sigemptyset(&handling.sa_mask);
    handling.sa_flags = 0;
    sigaction(signal_number, &handling, nullptr);
}

}  // namespace

void install_interrupt_handler(InterruptAction action) {
    interrupt_action = action;
    handle_signal(SIGALRM, break_off_wait);
    sigevent wakeup{};
    wakeup.sigev_notify = SIGEV_SIGNAL;
    wakeup.sigev_signo = SIGALRM;
    have_wakeup_timer = timer_create(CLOCK_MONOTONIC, &wakeup, &wakeup_timer) == 0;
    handle_signal(SIGINT, record_interrupt);
    handle_signal(SIGTERM, record_interrupt);
}

void ignore_interrupts() {
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGTERM, SIG_IGN);
    // Nothing may break off the writes that end the process.
    if (have_wakeup_timer) {
        itimerspec never{};
        timer_settime(wakeup_timer, 0, &never, nullptr);
    }
    std::signal(SIGALRM, SIG_IGN);
}

void poll_interrupt() {
    if (interrupt_signal != 0 && interrupt_action != nullptr) {
        int signal_number = interrupt_signal;
        interrupt_signal = 0;
        abandon_pending_output();
        interrupt_action(signal_number);
    }
}

}  // namespace platform
