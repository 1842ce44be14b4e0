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

// Ends the run by the signal once the terminal has its mode back: the behaviour for a run
// that does not catch interruptions itself.
extern "C" void restore_mode_and_end(int signal_number) {
    restore_remembered_mode();
    // The signal's own default action ends the run once this handler returns; a handler has
    // no one to tell if either call fails.
    (void)std::signal(signal_number, SIG_DFL);
    (void)std::raise(signal_number);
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

}  // namespace

Terminal::Terminal(int fd) : fd_(fd) {}

Terminal::~Terminal() {
    static_cast<void>(leave_key_mode());
    ::close(fd_);
}

bool Terminal::write(std::string_view bytes) {
    const bool written = write_all(fd_, bytes.data(), bytes.size());
    if (written && line_ != nullptr) line_->note(TerminalWriter::console, bytes);
    return written;
}

bool Terminal::install_handlers() {
    struct sigaction action {};
    action.sa_handler = restore_mode_and_end;
    if (sigemptyset(&action.sa_mask) != 0) return false;
    for (std::size_t i = 0; i < kInterruptSignals.size(); ++i) {
        replaced_[i] = false;
        if (!ends_the_run(kInterruptSignals[i])) continue;
        if (sigaction(kInterruptSignals[i], nullptr, &previous_actions_[i]) != 0) return false;
        // A signal the run was told to ignore stays ignored.
        if (previous_actions_[i].sa_handler == SIG_IGN) continue;
        if (sigaction(kInterruptSignals[i], &action, nullptr) != 0) return false;
        replaced_[i] = true;
    }
    return true;
}

bool Terminal::restore_handlers() {
    bool restored = true;
    for (std::size_t i = 0; i < kInterruptSignals.size(); ++i) {
        if (replaced_[i] && sigaction(kInterruptSignals[i], &previous_actions_[i], nullptr) != 0) {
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
    remember_mode_for_signals(fd_, mode);
    if (!install_handlers()) {
        static_cast<void>(restore_handlers());
        forget_mode_for_signals();
        return false;
    }
    in_key_mode_ = true;
    struct termios keys = mode;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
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

long Terminal::read(char* data, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_, data, size);
        if (got > 0) return static_cast<long>(got);
        if (got < 0 && errno == EINTR && !stop_after_interruption(errno)) continue;
        return -1;
    }
}

std::unique_ptr<Terminal> open_terminal() {
    const int fd = ::open(kControllingTerminal, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<Terminal>(fd);
}

}  // namespace jetlist::platform
