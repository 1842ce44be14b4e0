#pragma once

#include <string>

#include "platform/expected.h"

namespace jetlist::platform {

// What the program was doing when the system, or the program itself, refused.
enum class Action { open, read, write, close, list, load, decode };

// Why something failed, in words that one message can show whole: what was done, to what (a
// path, a command line, host:port, a module, a variable's value) and the reason.
struct Failure {
    Action action = Action::open;
    std::string name;
    std::string reason;  // the system's text for an error number, the loader's, or our own
    // Nothing is at the path: a file that may be left out, where one that is there but cannot
    // be opened may not.
    bool missing = false;

    bool operator==(const Failure&) const = default;
};

// What failed, with the text of a system error number; ENOENT is missing.
Unexpected<Failure> system_failure(Action action, std::string name, int error_number);

// What failed, for a reason of this program's own.
Unexpected<Failure> failure(Action action, std::string name, std::string reason);

// Done, or why not: for an action that gives nothing back. A channel's read, write or close
// fails with no name (the channel knows none): the stream over it names it.
struct Done {};
using Outcome = Expected<Done, Failure>;

}  // namespace jetlist::platform
