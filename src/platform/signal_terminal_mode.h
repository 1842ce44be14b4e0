#pragma once

#include <termios.h>

namespace jetlist::platform {

// The terminal mode that a signal handler sets again when a signal arrives during a key wait.
// Used by the terminal and the interruption handlers only.

// Remembers the mode, and the key mode set over it; the handlers restore the one and set the
// other again until forget_mode_for_signals.
void remember_mode_for_signals(int fd, const struct termios& mode, const struct termios& keys);
void forget_mode_for_signals();

// Sets the remembered mode again, if any; safe inside a signal handler.
void restore_remembered_mode() noexcept;
// Sets the remembered key mode again, if any (the run goes on after a stop); safe inside a
// signal handler.
void set_remembered_key_mode() noexcept;

}  // namespace jetlist::platform
