#pragma once

#include <sys/types.h>
#include <termios.h>

#include <memory>

namespace jetlist::platform {

// The controlling terminal lent to a command's process group while the command runs, the way
// a shell hands it to its foreground job: a command that uses the terminal (a pager) reads
// its keys, and the terminal's Ctrl-C and Ctrl-Z reach the command's group instead of the run.
class TerminalLoan {
  public:
    // The terminal, when the run has a controlling terminal and stands in its foreground;
    // null otherwise (the command then runs in the background, as a spooler does).
    static std::unique_ptr<TerminalLoan> offer();
    TerminalLoan(int fd, const struct termios& mode) : fd_(fd), mode_(mode) {}
    ~TerminalLoan();
    TerminalLoan(const TerminalLoan&) = delete;
    TerminalLoan& operator=(const TerminalLoan&) = delete;

    // The terminal's descriptor: the command's process makes its own group the foreground
    // before it starts, so that it never reads the terminal from the background.
    int fd() const { return fd_; }

    // The run's group takes the terminal back, in the mode it had when it was lent: a command
    // that was killed leaves its own mode behind.
    void take_back();

    // The command's group was stopped by stop_signal (Ctrl-Z, or reading the terminal while
    // in the background): the run takes the terminal back and stops its own group with the
    // same signal, so that the shell sees the whole job stopped. Once continued, it lends the
    // terminal again when it stands in the foreground, and continues the command's group.
    void follow_stop(pid_t group, int stop_signal);

  private:
    int fd_;
    struct termios mode_;
};

}  // namespace jetlist::platform
