#include "platform/interruption.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/child_process.h"
#include "platform/file_channel.h"
#include "platform/terminal.h"

namespace jetlist::platform {
namespace {

using namespace std::chrono_literals;

// Exit codes of the children: which check failed.
enum Check {
    kPassed,
    kNotCaught,
    kDidNotStop,
    kWrongSignal,
    kNoTerminal,
    kNoKeyMode,
    kWrongState,
    kModeNotRestored,
};

// Sends the signal to the calling thread after a while, from a thread of its own, so that it
// reaches the thread that is blocked and not the helper.
std::thread signal_later(int signal_number) {
    const pthread_t target = pthread_self();
    return std::thread([target, signal_number] {
        std::this_thread::sleep_for(100ms);
        pthread_kill(target, signal_number);
    });
}

// A write into a pipe that nobody reads blocks; an interrupt must end it.
int blocked_write_stops(int signal_number) {
    if (!catch_interruptions()) return kNotCaught;
    int ends[2];
    if (::pipe(ends) != 0) return kNotCaught;
    std::thread sender = signal_later(signal_number);
    const std::string job(1 << 20, 'x');
    const bool written = write_all(ends[1], job.data(), job.size()).has_value();
    sender.join();
    if (written) return kDidNotStop;
    return interrupted_signal() == signal_number ? kPassed : kWrongSignal;
}

// The signal lands after the run's last check and before a read of a pipe that waits for more
// (here: before the read begins at all). The read must end instead of waiting for the writer.
int read_after_signal_stops(int signal_number) {
    if (!catch_interruptions()) return kNotCaught;
    int ends[2];
    if (::pipe(ends) != 0) return kNotCaught;
    std::raise(signal_number);
    FdChannel source(ends[0], true);
    char byte = 0;
    if (source.read(&byte, 1)) return kDidNotStop;
    return interrupted_signal() == signal_number ? kPassed : kWrongSignal;
}

bool same_mode(const termios& a, const termios& b) {
    return a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// A key wait that an interrupt cuts short: the terminal has its mode back at once, the wait
// returns and the run goes on to end itself.
int key_wait_returns(int signal_number) {
    if (!catch_interruptions()) return kNotCaught;
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return kNoTerminal;
    termios initial{};
    if (::tcgetattr(slave, &initial) != 0) return kNoTerminal;
    Terminal terminal(slave);
    if (!terminal.enter_key_mode()) return kNoKeyMode;
    std::thread sender = signal_later(signal_number);
    const InputState state = terminal.wait_for_input(-1);
    sender.join();
    termios during{};
    ::tcgetattr(slave, &during);
    if (state != InputState::interrupted) return kWrongState;
    if (!same_mode(initial, during)) return kModeNotRestored;
    if (!terminal.leave_key_mode()) return kModeNotRestored;
    return interrupted_signal() == signal_number ? kPassed : kWrongSignal;
}

TEST(Interruption, BlockedWriteStopsAndTheSignalIsKept) {
    for (const int signal_number : kInterruptingSignals) {
        EXPECT_EQ(
            testing::exit_code_in_child([=] { return blocked_write_stops(signal_number); }, 5s),
            kPassed)
            << signal_number;
    }
}

TEST(Interruption, ASignalJustBeforeAReadOfAPipeStillStopsIt) {
    for (const int signal_number : kInterruptingSignals) {
        EXPECT_EQ(
            testing::exit_code_in_child([=] { return read_after_signal_stops(signal_number); }, 5s),
            kPassed)
            << signal_number;
    }
}

TEST(Interruption, KeyWaitRestoresTheTerminalAndReturns) {
    for (const int signal_number : kInterruptingSignals) {
        EXPECT_EQ(testing::exit_code_in_child([=] { return key_wait_returns(signal_number); }, 5s),
                  kPassed)
            << signal_number;
    }
}

TEST(Interruption, SignalTheRunWasToldToIgnoreStaysIgnored) {
    const std::optional<int> code = testing::exit_code_in_child([] {
        std::signal(SIGHUP, SIG_IGN);
        if (!catch_interruptions()) return kNotCaught;
        std::raise(SIGHUP);
        return interrupted_signal() == 0 ? kPassed : kWrongSignal;
    });
    EXPECT_EQ(code, kPassed);
}

}  // namespace
}  // namespace jetlist::platform
