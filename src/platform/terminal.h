#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/failure.h"
#include "platform/ready_wait.h"
#include "platform/terminal_line.h"

namespace jetlist::platform {

// What a key wait found: bytes to read (or a hang-up the read reports), the time ran out, the
// terminal cannot be asked, or an interrupting signal arrived while the run catches them.
using InputState = Readiness;

// The run's controlling terminal, written and read directly, whatever the standard streams
// are redirected to.
class Terminal {
  public:
    explicit Terminal(int fd);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Hands every byte to the terminal; false when not all of them could be written.
    bool write(std::string_view bytes);
    // From now on every write is noted on the line, as the console's.
    void note_writes_on(TerminalLine& line) { line_ = &line; }

    // Key mode: non-canonical input without echo, one byte at a time. While it is set, an
    // interrupting signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) sets the saved mode again before
    // it ends the run; when the run catches interruptions itself, SIGINT, SIGTERM and SIGHUP
    // set the mode again and make the wait return instead. A stop (Ctrl-Z) sets the saved
    // mode before the run stops, and key mode is set again when it goes on. Set only for a
    // key wait; leave_key_mode always follows. False when the mode or a handler could not
    // be set.
    bool enter_key_mode();
    bool leave_key_mode();

    // Waits up to timeout_ms for input: 0 only looks, -1 waits as long as it takes, without
    // using the processor. Returns at once when the run has been interrupted.
    InputState wait_for_input(int timeout_ms);

    // The bytes that are there, up to size: their count; a failure when the read failed, the
    // terminal hung up or the run was interrupted.
    Expected<std::size_t, Failure> read(char* data, std::size_t size);

  private:
    // The signals whose handlers key mode replaces: those that end the run, then the stop of
    // job control and the continue after it.
    static constexpr std::array<int, 6> kHandledSignals = {SIGINT,  SIGTERM, SIGHUP,
                                                           SIGQUIT, SIGTSTP, SIGCONT};

    bool install_handlers();
    bool restore_handlers();

    int fd_;
    TerminalLine* line_ = nullptr;
    bool in_key_mode_ = false;
    struct termios saved_mode_ {};
    std::array<struct sigaction, kHandledSignals.size()> previous_actions_{};
    std::array<bool, kHandledSignals.size()> replaced_{};
};

// The controlling terminal; null when the run has none.
std::unique_ptr<Terminal> open_terminal();

// Key mode for the length of a scope.
class KeyModeScope {
  public:
    explicit KeyModeScope(Terminal& terminal) : terminal_(terminal) {
        static_cast<void>(terminal_.enter_key_mode());
    }
    ~KeyModeScope() { static_cast<void>(terminal_.leave_key_mode()); }
    KeyModeScope(const KeyModeScope&) = delete;
    KeyModeScope& operator=(const KeyModeScope&) = delete;

  private:
    Terminal& terminal_;
};

}  // namespace jetlist::platform
