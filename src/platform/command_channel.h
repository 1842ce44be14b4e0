#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/channel.h"
#include "platform/failure.h"

namespace jetlist::platform {

// The reason given for a command line with nothing to run.
inline constexpr std::string_view kEmptyCommandReason = "command is empty";

// Runs a program (searched on PATH when its name has no slash) with the job on its standard
// input; its standard output and error stay the program's own. A failed exec is seen here,
// not later: the failure names the command line and the reason ("lp not found"). Closing the
// channel waits for the program and fails unless it exited with status 0; aborting it ends
// the program and all it started (SIGTERM, SIGKILL after a second) before it can see the
// end of its input.
OpenResult try_open_command(const std::vector<std::string>& arguments);
}  // namespace jetlist::platform
