/*
 * Waits on one descriptor with poll, without losing a signal that arrives between the check for an
 * interruption and the sleep. The caller's signal mask is saved while the interrupting signals are
 * blocked, lent to ppoll for the sleep alone, and put back before returning.
 */
#include "platform/ready_wait.h"

#include <poll.h>
#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <csignal>

namespace jetlist::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Blocks the interrupting signals; the mask before is kept in `previous`.
bool block_interruptions(sigset_t& previous) {
    sigset_t blocked;
    if (sigemptyset(&blocked) != 0) return false;
    for (const int signal_number : kInterruptingSignals) {
        if (sigaddset(&blocked, signal_number) != 0) return false;
    }
    return pthread_sigmask(SIG_BLOCK, &blocked, &previous) == 0;
}

// The time left until the deadline, never below zero.
timespec time_left(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    // ppoll refuses a negative time, so a deadline already passed becomes zero, which still looks
    // at the descriptor once. Otherwise 2.5 s left becomes 2 s and 500000000 ns.
    if (left.count() <= 0) return timespec{0, 0};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    return timespec{static_cast<time_t>(seconds.count()),
                    static_cast<long>((left - seconds).count())};
}

// The wait itself, with the interrupting signals blocked; `open_mask` lets them in during it.
Readiness wait_blocked(pollfd& watch, int timeout_ms, const InterruptionWatch& interruption,
                       const sigset_t& open_mask) {
    // Fixed once, so that waits resumed after a signal share one limit instead of each starting
    // afresh. A negative timeout never reads it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (interruption.interrupted()) return Readiness::interrupted;
        timespec limit{};
        if (timeout_ms >= 0) limit = time_left(deadline);
        // The kernel swaps the mask and sleeps as one step, so a signal held back since the check
        // above ends the call with EINTR.
        const int found = ::ppoll(&watch, 1, timeout_ms < 0 ? nullptr : &limit, &open_mask);
        if (found < 0 && errno == EINTR) continue;
        if (found < 0) return Readiness::failed;
        return found == 0 ? Readiness::none : Readiness::ready;
    }
}

}  // namespace

Readiness wait_until_ready(int fd, short events, int timeout_ms, const InterruptionWatch& watch) {
    sigset_t open_mask;
    if (!block_interruptions(open_mask)) return Readiness::failed;
    pollfd descriptor{fd, events, 0};
    const Readiness readiness = wait_blocked(descriptor, timeout_ms, watch, open_mask);
    if (pthread_sigmask(SIG_SETMASK, &open_mask, nullptr) != 0) return Readiness::failed;
    return readiness;
}

}  // namespace jetlist::platform
