#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/channel.h"
#include "platform/open_failure.h"
#include "platform/socket_channel.h"

namespace jetlist::platform {

// The file destinations the run has opened so far: a file behind a printer name is emptied on
// the run's first open and appended to on every later one, the way a printer receives one job
// after another.
struct OpenedDestinations {
    std::set<std::string> files;
};

// "PRN", "LPT1", "LPT2" or "LPT3" in any letter case, with no directory part.
bool is_printer_name(std::string_view name);

// The path a name writes to when it is a file or a device: the name itself, or for a printer
// name the path its variable holds (or its default device); nothing for a command, a network
// printer or the spooler.
std::optional<std::string> destination_path(const std::string& name);

// Opens a file, or for a printer name the destination that its variable (JETLIST_PRN,
// JETLIST_LPT1..3) names: a path, "|command" or "socket://host[:port]"; unset or empty means
// "lp -s -o raw" for PRN and /dev/lp0..2 for the ports. A printer name is never opened for
// reading, and a command of nothing but blanks is not opened. On failure, the target (the
// path, "|command" as written, the spooler's command line, or host:port) and the reason.
OpenResult try_open_channel(const std::string& name, OpenMode mode, OpenedDestinations& opened,
                            const SocketTimes& times);
}  // namespace jetlist::platform
