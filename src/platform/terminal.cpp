#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_channel.h"
#include "platform/interruption.h"
#include "platform/ready_wait.h"
#include "platform/signal_terminal_mode.h"

namespace jetlist::platform {

namespace {

constexpr const char* kControllingTerminal = "/dev/tty";
// Why a read of the terminal brought nothing.
constexpr std::string_view kHungUpReason = "the terminal hung up";

// Ends the run by the signal once the terminal has its mode back: the behaviour for a run
// that does not catch interruptions itself.
extern "C" void restore_mode_and_end(int signal_number) {
    restore_remembered_mode();
    // The signal's own default action ends the run once this handler returns; a handler has
    // no one to tell if either call fails.
    (void)std::signal(signal_number, SIG_DFL);
    (void)std::raise(signal_number);
}

// Sets the saved mode, then stops the run as the signal's default action would; once the
// run goes on, the handler is in place again. Only async-signal-safe calls.
extern "C" void restore_mode_and_stop(int signal_number) {
    const int saved_errno = errno;
    restore_remembered_mode();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    struct sigaction handler {};
    sigset_t own;
    // A handler has no one to tell if a call fails.
    (void)sigemptyset(&stop.sa_mask);
    (void)sigemptyset(&own);
    (void)sigaddset(&own, signal_number);
    (void)sigaction(signal_number, &stop, &handler);
    (void)sigprocmask(SIG_UNBLOCK, &own, nullptr);
    (void)raise(signal_number);
    (void)sigprocmask(SIG_BLOCK, &own, nullptr);
    (void)sigaction(signal_number, &handler, nullptr);
    errno = saved_errno;
}

// The run goes on after a stop: a key wait still under way gets its key mode back.
extern "C" void set_key_mode_again(int) {
    const int saved_errno = errno;
    set_remembered_key_mode();
    errno = saved_errno;
}

bool set_mode(int fd, const struct termios& mode) {
    for (;;) {
        if (::tcsetattr(fd, TCSANOW, &mode) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// A signal the run itself catches restores the mode in its own handler and lets the wait
// return; the others end the run here.
bool ends_the_run(int signal_number) {
    return !interruptions_caught() ||
           std::find(kInterruptingSignals.begin(), kInterruptingSignals.end(), signal_number) ==
               kInterruptingSignals.end();
}

// The handler key mode puts in place for the signal; null to leave the run's own.
void (*handler_for(int signal_number))(int) {
    if (signal_number == SIGTSTP) return restore_mode_and_stop;
    if (signal_number == SIGCONT) return set_key_mode_again;
    return ends_the_run(signal_number) ? restore_mode_and_end : nullptr;
}

}  // namespace

Terminal::Terminal(int fd) : fd_(fd) {}

Terminal::~Terminal() {
    static_cast<void>(leave_key_mode());
    ::close(fd_);
}

bool Terminal::write(std::string_view bytes) {
    const bool written = write_all(fd_, bytes.data(), bytes.size()).has_value();
    if (written && line_ != nullptr) line_->note(TerminalWriter::console, bytes);
    return written;
}

bool Terminal::install_handlers() {
    for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
        replaced_[i] = false;
        const int signal_number = kHandledSignals[i];
        struct sigaction action {};
        action.sa_handler = handler_for(signal_number);
        if (action.sa_handler == nullptr) continue;
        // The stop and the continue leave every wait and read as it was.
        if (signal_number == SIGTSTP || signal_number == SIGCONT) action.sa_flags = SA_RESTART;
        if (sigemptyset(&action.sa_mask) != 0) return false;
        if (sigaction(signal_number, nullptr, &previous_actions_[i]) != 0) return false;
        // A signal the run was told to ignore stays ignored.
        if (previous_actions_[i].sa_handler == SIG_IGN) continue;
        if (sigaction(signal_number, &action, nullptr) != 0) return false;
        replaced_[i] = true;
    }
    return true;
}

bool Terminal::restore_handlers() {
    bool restored = true;
    for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
        if (replaced_[i] && sigaction(kHandledSignals[i], &previous_actions_[i], nullptr) != 0) {
            restored = false;
        }
        replaced_[i] = false;
    }
    return restored;
}

bool Terminal::enter_key_mode() {
    if (in_key_mode_) return true;
    struct termios mode {};
    if (::tcgetattr(fd_, &mode) != 0) return false;
    saved_mode_ = mode;
    struct termios keys = mode;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    remember_mode_for_signals(fd_, mode, keys);
    if (!install_handlers()) {
        static_cast<void>(restore_handlers());
        forget_mode_for_signals();
        return false;
    }
    in_key_mode_ = true;
    return set_mode(fd_, keys);
}

bool Terminal::leave_key_mode() {
    if (!in_key_mode_) return true;
    bool left = set_mode(fd_, saved_mode_);
    forget_mode_for_signals();
    if (!restore_handlers()) left = false;
    in_key_mode_ = false;
    return left;
}

InputState Terminal::wait_for_input(int timeout_ms) {
    return wait_until_ready(fd_, POLLIN, timeout_ms, InterruptionWatch::whole_run());
}

Expected<std::size_t, Failure> Terminal::read(char* data, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_, data, size);
        if (got > 0) return static_cast<std::size_t>(got);
        if (got == 0)
            return failure(Action::read, kControllingTerminal, std::string(kHungUpReason));
        if (errno != EINTR || stop_after_interruption(errno)) {
            return system_failure(Action::read, kControllingTerminal, errno);
        }
    }
}

std::unique_ptr<Terminal> open_terminal() {
    const int fd = ::open(kControllingTerminal, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<Terminal>(fd);
}

}  // namespace jetlist::platform
