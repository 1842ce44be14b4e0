#pragma once

#include <string>

#include "platform/failure.h"
#include "platform/socket_channel.h"

namespace jetlist::platform {

// Whether a named pipe (a FIFO) is at the path.
bool is_named_pipe(const std::string& path);

// Opens a named pipe for writing once a reader has it open. Until then the run waits, as for
// a printer that takes no data: times.on_stall is told the path once times.stall has passed,
// and an interruption ends the wait (the open fails). Writes fail once the reader has gone.
OpenResult try_open_named_pipe(const std::string& path, const SocketTimes& times);

}  // namespace jetlist::platform
