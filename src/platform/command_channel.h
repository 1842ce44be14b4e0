#pragma once

#include <string>
#include <vector>

#include "platform/channel.h"

namespace jetlist::platform {

// Runs a program (searched on PATH when its name has no slash) with the job on its standard
// input; its standard output and error stay the program's own. Null when the program cannot
// be started: a failed exec is seen here, not later. Closing the channel waits for the
// program and fails unless it exited with status 0.
ChannelPtr open_command(const std::vector<std::string>& arguments);

}  // namespace jetlist::platform
