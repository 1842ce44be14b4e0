#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_channel.h"

namespace jetlist::platform {

namespace {

constexpr const char* kControllingTerminal = "/dev/tty";

// The terminal mode to set again when a signal ends the run during a key wait. A signal
// handler can reach nothing but static state, so this is the program's one global: written
// only while no handler is installed, read only by the handler.
struct SavedMode {
    int fd = -1;
    struct termios mode {};
    volatile std::sig_atomic_t active = 0;
};
SavedMode saved_mode;

extern "C" void restore_mode_and_end(int signal_number) {
    if (saved_mode.active != 0) tcsetattr(saved_mode.fd, TCSANOW, &saved_mode.mode);
    // The signal's own default action ends the run once this handler returns.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}  // namespace

Terminal::Terminal(int fd) : fd_(fd) {}

Terminal::~Terminal() {
    leave_key_mode();
    ::close(fd_);
}

bool Terminal::write(std::string_view bytes) {
    return write_all(fd_, bytes.data(), bytes.size());
}

void Terminal::enter_key_mode() {
    if (in_key_mode_) return;
    struct termios mode {};
    if (tcgetattr(fd_, &mode) != 0) return;
    saved_mode.fd = fd_;
    saved_mode.mode = mode;
    saved_mode.active = 1;
    struct sigaction action {};
    action.sa_handler = restore_mode_and_end;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kInterruptSignals.size(); ++i) {
        sigaction(kInterruptSignals[i], nullptr, &previous_actions_[i]);
        // A signal the run was told to ignore stays ignored.
        if (previous_actions_[i].sa_handler != SIG_IGN) {
            sigaction(kInterruptSignals[i], &action, nullptr);
        }
    }
    in_key_mode_ = true;
    struct termios keys = mode;
    keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSANOW, &keys);
}

void Terminal::leave_key_mode() {
    if (!in_key_mode_) return;
    tcsetattr(fd_, TCSANOW, &saved_mode.mode);
    saved_mode.active = 0;
    for (std::size_t i = 0; i < kInterruptSignals.size(); ++i) {
        sigaction(kInterruptSignals[i], &previous_actions_[i], nullptr);
    }
    in_key_mode_ = false;
}

InputState Terminal::wait_for_input(int timeout_ms) {
    struct pollfd watch {};
    watch.fd = fd_;
    watch.events = POLLIN;
    for (;;) {
        const int found = ::poll(&watch, 1, timeout_ms);
        if (found < 0 && errno == EINTR) continue;
        if (found < 0) return InputState::failed;
        if (found == 0) return InputState::none;
        return (watch.revents & POLLIN) != 0 ? InputState::ready : InputState::failed;
    }
}

long Terminal::read(char* data, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_, data, size);
        if (got > 0) return static_cast<long>(got);
        if (got < 0 && errno == EINTR) continue;
        return -1;
    }
}

std::unique_ptr<Terminal> open_terminal() {
    const int fd = ::open(kControllingTerminal, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<Terminal>(fd);
}

}  // namespace jetlist::platform
