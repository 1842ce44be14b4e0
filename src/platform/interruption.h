#pragma once

#include <array>
#include <csignal>

namespace jetlist::platform {

// The signals that ask a run to stop: the interrupt key, a polite kill, a lost terminal.
inline constexpr std::array<int, 3> kInterruptingSignals = {SIGINT, SIGTERM, SIGHUP};

// From now on each interrupting signal is only recorded (a signal the run was started to
// ignore stays ignored). Handlers do not restart system calls, so a blocked read, write, poll
// or lock returns and the loops of this layer stop instead of retrying; a key wait sets the
// terminal's mode back and returns. The run then cancels its job and ends itself. False when
// a handler could not be installed.
[[nodiscard]] bool catch_interruptions();

// The interrupting signal that arrived since catch_interruptions, or 0.
int interrupted_signal();

// Whether catch_interruptions is in force.
bool interruptions_caught();

// A system call failed with EINTR and the run was asked to stop: a loop must give up.
bool stop_after_interruption(int error_number);

// How many interrupting signals have arrived so far.
long interruption_count();

// Counts an interrupting signal that reached a command the run had lent its terminal to (the
// interrupt key ended it) as if it had reached the run itself.
void count_interruption(int signal_number);

// Whether an interrupting signal arrived since the watch began. A write that a signal cuts
// short returns the bytes it took, not EINTR, so a loop of writes asks this before each one;
// a message written after the run was interrupted still goes out whole.
class InterruptionWatch {
  public:
    InterruptionWatch() : at_start_(interruption_count()) {}
    // A watch over the whole run: any interrupting signal so far counts.
    static InterruptionWatch whole_run() { return InterruptionWatch(0); }
    bool interrupted() const { return interruption_count() != at_start_; }

  private:
    explicit InterruptionWatch(long at_start) : at_start_(at_start) {}
    long at_start_;
};

}  // namespace jetlist::platform
