#include "support/terminal_child.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace jetlist::testing {

namespace {

using Clock = std::chrono::steady_clock;

// The child's status when it could not take the terminal as its own.
constexpr int kNoTerminal = 125;

// How long the terminal must stay silent after the child's end for its text to be complete.
constexpr int kQuietMs = 50;

int remaining_ms(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

TerminalChild::TerminalChild(const std::function<int()>& body) {
    // The terminal's first mode is read before the child exists, so that nothing it does can
    // come first.
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    tcgetattr(slave_, &initial_mode_);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::close(master_);
        if (login_tty(slave_) != 0) _exit(kNoTerminal);
        _exit(body());
    }
}

TerminalChild::~TerminalChild() {
    if (!ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0) ::close(slave_);
    ::close(master_);
}

std::string TerminalChild::read_until(std::string_view expected, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::string shown;
    while (expected.empty() || !shown.ends_with(expected)) {
        struct pollfd watch {
            master_, POLLIN, 0
        };
        const int found = ::poll(&watch, 1, std::min(remaining_ms(deadline), kQuietMs));
        if (found < 0) break;
        if (found == 0) {
            // All is read once the child has ended and the terminal has gone quiet.
            if (remaining_ms(deadline) == 0 || (expected.empty() && !running())) break;
            continue;
        }
        char chunk[256];
        const ssize_t got = ::read(master_, chunk, sizeof chunk);
        if (got <= 0) break;
        shown.append(chunk, static_cast<std::size_t>(got));
    }
    return shown;
}

std::string TerminalChild::read_all(int timeout_ms) {
    return read_until("", timeout_ms);
}

void TerminalChild::type(std::string_view bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("typing on the terminal failed");
    }
}

struct termios TerminalChild::mode() const {
    struct termios mode {};
    tcgetattr(slave_, &mode);
    return mode;
}

bool TerminalChild::wait_for_key_mode(int timeout_ms) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while ((mode().c_lflag & (ICANON | ECHO)) != 0) {
        if (remaining_ms(deadline) == 0) return false;
        pause_ms(5);
    }
    return true;
}

bool TerminalChild::reap() {
    if (ended_) return true;
    struct rusage usage {};
    if (::wait4(pid_, &status_, WNOHANG, &usage) != pid_) return false;
    ended_ = true;
    cpu_ms_ = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    return true;
}

long TerminalChild::cpu_ms_so_far() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command name, which ends with the last ")": state first, then
    // user and system time as the 12th and 13th.
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) return -1;
    std::istringstream fields(stat.substr(name_end + 1));
    std::string field;
    for (int i = 0; i < 11; ++i) fields >> field;
    long user_ticks = 0, system_ticks = 0;
    if (!(fields >> user_ticks >> system_ticks)) return -1;
    return (user_ticks + system_ticks) * 1000 / sysconf(_SC_CLK_TCK);
}

bool TerminalChild::running() {
    return !reap();
}

void TerminalChild::send_signal(int signal_number) {
    ::kill(pid_, signal_number);
}

pid_t TerminalChild::foreground_group() const {
    return ::tcgetpgrp(master_);
}

std::optional<int> TerminalChild::wait_end(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!reap()) {
        if (remaining_ms(deadline) == 0) return std::nullopt;
        pause_ms(5);
    }
    return status_;
}

void pause_ms(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace jetlist::testing
