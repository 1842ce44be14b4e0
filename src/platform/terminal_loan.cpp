#include "platform/terminal_loan.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace jetlist::platform {

namespace {

constexpr const char* kControllingTerminal = "/dev/tty";

bool in_foreground(int fd) {
    const pid_t foreground = ::tcgetpgrp(fd);
    return foreground >= 0 && foreground == ::getpgrp();
}

// Makes the group the terminal's foreground. A process in the background that does this is
// stopped by SIGTTOU unless the signal is blocked, so it is, for the one call.
bool set_foreground(int fd, pid_t group) {
    sigset_t output_stop;
    sigset_t previous;
    if (sigemptyset(&output_stop) != 0 || sigaddset(&output_stop, SIGTTOU) != 0 ||
        pthread_sigmask(SIG_BLOCK, &output_stop, &previous) != 0) {
        return false;
    }
    const bool set = ::tcsetpgrp(fd, group) == 0;
    static_cast<void>(pthread_sigmask(SIG_SETMASK, &previous, nullptr));
    return set;
}

}  // namespace

std::unique_ptr<TerminalLoan> TerminalLoan::offer() {
    const int fd = ::open(kControllingTerminal, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct termios mode {};
    if (!in_foreground(fd) || ::tcgetattr(fd, &mode) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TerminalLoan>(fd, mode);
}

TerminalLoan::~TerminalLoan() {
    ::close(fd_);
}

void TerminalLoan::lend(pid_t group) {
    lent_ = set_foreground(fd_, group);
}

void TerminalLoan::take_back() {
    if (!lent_) return;
    lent_ = false;
    if (!set_foreground(fd_, ::getpgrp())) return;
    while (::tcsetattr(fd_, TCSANOW, &mode_) != 0 && errno == EINTR) {
    }
}

void TerminalLoan::follow_stop(pid_t group, int stop_signal) {
    const bool asks_for_terminal = stop_signal == SIGTTIN || stop_signal == SIGTTOU;
    if (!lent_ && !asks_for_terminal) return;
    if (lent_ || !in_foreground(fd_)) {
        take_back();
        // The run stops here, and goes on once the shell continues its job.
        ::kill(0, stop_signal);
    }
    if (in_foreground(fd_)) lend(group);
    ::kill(-group, SIGCONT);
}

}  // namespace jetlist::platform
