#pragma once

#include <sys/types.h>
#include <termios.h>

#include <memory>

namespace jetlist::platform {

// The controlling terminal lent to a command's process group when the command asks for it,
// the way a shell hands it to its foreground job: a command starts in the background, and one
// that reads the terminal or sets its mode there (a pager) is stopped by the system; the run
// then makes its group the terminal's foreground and continues it. From then on the command
// reads the keys, and the terminal's Ctrl-C and Ctrl-Z reach its group instead of the run's.
// A command that never uses the terminal (a spooler) never has it, so Ctrl-C reaches the run.
class TerminalLoan {
  public:
    // The terminal, when the run has a controlling terminal and stands in its foreground;
    // null otherwise (a command then stays in the background).
    static std::unique_ptr<TerminalLoan> offer();
    TerminalLoan(int fd, const struct termios& mode) : fd_(fd), mode_(mode) {}
    ~TerminalLoan();
    TerminalLoan(const TerminalLoan&) = delete;
    TerminalLoan& operator=(const TerminalLoan&) = delete;

    // The command's group was stopped by stop_signal. SIGTTIN or SIGTTOU: it asks for the
    // terminal, and gets it while the run stands in the foreground; otherwise the run stops
    // its own group with the same signal, as the shell's job. A stop of a group that has the
    // terminal (Ctrl-Z) stops the run's group too, the terminal taken back first. Once the run
    // goes on, the command's group gets the terminal again when the run stands in the
    // foreground, and is continued. A stop that is neither is left alone.
    void follow_stop(pid_t group, int stop_signal);

    // Whether the command's group has the terminal now.
    bool lent() const { return lent_; }

    // The run's group takes the terminal back, in the mode it had when the run began the
    // command (a command that was killed leaves its own mode behind); nothing when it was not
    // lent.
    void take_back();

  private:
    void lend(pid_t group);

    int fd_;
    struct termios mode_;
    bool lent_ = false;
};

}  // namespace jetlist::platform
