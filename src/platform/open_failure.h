#pragma once

#include <string>

#include "platform/channel.h"
#include "platform/expected.h"

namespace jetlist::platform {

// Why something could not be opened: what was opened (a path, a command, host:port) and the
// system's reason in words, so that one line can name both.
struct OpenFailure {
    std::string target;
    std::string reason;
    // Nothing is at the path: a file that may be left out, where one that is there but cannot
    // be opened may not.
    bool missing = false;

    bool operator==(const OpenFailure&) const = default;
};

// An open channel, or why it could not be opened.
using OpenResult = Expected<ChannelPtr, OpenFailure>;

// The failure for target with the text of a system error number.
Unexpected<OpenFailure> system_failure(std::string target, int error_number);

// The failure for target with a reason of this program's own.
Unexpected<OpenFailure> open_failure(std::string target, std::string reason);

}  // namespace jetlist::platform
