#include "platform/interruption.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/signal_terminal_mode.h"

namespace jetlist::platform {

namespace {

// A signal handler can reach nothing but static state, so these are the program's globals:
// the mode is written only while `active` is clear, and read only by the handlers.
struct RememberedMode {
    int fd = -1;
    struct termios mode {};
    struct termios keys {};
    volatile std::sig_atomic_t active = 0;
};
RememberedMode remembered;

volatile std::sig_atomic_t caught_signal = 0;
// Only the handler writes it, and the handler blocks the other interrupting signals.
volatile std::sig_atomic_t signals_arrived = 0;
bool caught = false;

extern "C" void record_interruption(int signal_number) {
    const int saved_errno = errno;
    caught_signal = signal_number;
    signals_arrived = signals_arrived + 1;
    restore_remembered_mode();
    errno = saved_errno;
}

}  // namespace

void remember_mode_for_signals(int fd, const struct termios& mode, const struct termios& keys) {
    remembered.active = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    remembered.fd = fd;
    remembered.mode = mode;
    remembered.keys = keys;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    remembered.active = 1;
}

void forget_mode_for_signals() {
    remembered.active = 0;
}

namespace {

void set_remembered(const struct termios& mode) noexcept {
    if (remembered.active == 0) return;
    // Retried like every tcsetattr: a second signal may interrupt this one.
    while (::tcsetattr(remembered.fd, TCSANOW, &mode) != 0 && errno == EINTR) {
    }
}

}  // namespace

void restore_remembered_mode() noexcept {
    set_remembered(remembered.mode);
}

void set_remembered_key_mode() noexcept {
    set_remembered(remembered.keys);
}

bool catch_interruptions() {
    struct sigaction action {};
    action.sa_handler = record_interruption;
    // No SA_RESTART: a blocked call must return so that the run can stop.
    action.sa_flags = 0;
    if (sigemptyset(&action.sa_mask) != 0) return false;
    for (const int signal_number : kInterruptingSignals) {
        if (sigaddset(&action.sa_mask, signal_number) != 0) return false;
    }
    for (const int signal_number : kInterruptingSignals) {
        struct sigaction previous {};
        if (sigaction(signal_number, nullptr, &previous) != 0) return false;
        if (previous.sa_handler == SIG_IGN) continue;
        if (sigaction(signal_number, &action, nullptr) != 0) return false;
    }
    caught = true;
    return true;
}

int interrupted_signal() {
    return caught_signal;
}

bool interruptions_caught() {
    return caught;
}

long interruption_count() {
    return signals_arrived;
}

void count_interruption(int signal_number) {
    // The handler must not run in the middle of this, as it writes the same two fields.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    for (const int each : kInterruptingSignals) sigaddset(&blocked, each);
    const bool masked = pthread_sigmask(SIG_BLOCK, &blocked, &previous) == 0;
    caught_signal = signal_number;
    signals_arrived = signals_arrived + 1;
    if (masked) static_cast<void>(pthread_sigmask(SIG_SETMASK, &previous, nullptr));
}

bool stop_after_interruption(int error_number) {
    return error_number == EINTR && caught_signal != 0;
}

}  // namespace jetlist::platform
