#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace jetlist::testing {

// A child process whose controlling terminal is a fresh pseudo-terminal; the test holds the
// terminal's other side. The child is killed if the test leaves it running.
class TerminalChild {
  public:
    // Runs body in the child, which then ends with body's result as its exit status.
    explicit TerminalChild(const std::function<int()>& body);
    ~TerminalChild();
    TerminalChild(const TerminalChild&) = delete;
    TerminalChild& operator=(const TerminalChild&) = delete;

    // Reads what the terminal shows until it ends with expected (empty: until the child has
    // ended and shows no more), or until timeout_ms.
    std::string read_until(std::string_view expected, int timeout_ms = 2000);
    // Everything the terminal shows until the child closes it, or until timeout_ms.
    std::string read_all(int timeout_ms = 2000);
    // Types bytes on the terminal's keyboard.
    void type(std::string_view bytes);
    // The terminal's mode as the child's side sees it, now and before the child began.
    struct termios mode() const;
    const struct termios& initial_mode() const { return initial_mode_; }
    // Waits until the terminal's mode has no canonical input and no echo; false after timeout_ms.
    bool wait_for_key_mode(int timeout_ms = 2000) const;

    bool running();
    void send_signal(int signal_number);
    // The terminal's foreground process group, as the child's side would see it.
    pid_t foreground_group() const;
    // The child's end as a wait status, waiting up to timeout_ms; nothing while it still runs.
    std::optional<int> wait_end(int timeout_ms = 2000);
    // Processor time the child used, in milliseconds, once it has ended.
    long used_cpu_ms() const { return cpu_ms_; }
    // Processor time the child has used so far while it runs, in milliseconds, to the clock
    // tick; -1 when it cannot be told.
    long cpu_ms_so_far() const;

  private:
    // Collects the child's end when it has come; true once it has.
    bool reap();

    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;  // held open so the terminal keeps its mode after the child has gone
    struct termios initial_mode_ {};
    bool ended_ = false;
    int status_ = 0;
    long cpu_ms_ = 0;
};

// Sleeps for the given time.
void pause_ms(int milliseconds);

}  // namespace jetlist::testing
