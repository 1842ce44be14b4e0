#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/channel.h"

namespace jetlist::platform {

// The run's memory of the file destinations it has opened: a file behind a printer name is
// emptied on the run's first open and appended to on every later one, the way a printer
// receives one job after another.
struct DestinationLog {
    std::set<std::string> opened_files;
};

// "PRN", "LPT1", "LPT2" or "LPT3" in any letter case, with no directory part.
bool is_printer_name(std::string_view name);

// Opens a file, or for a printer name the destination that its variable (JETLIST_PRN,
// JETLIST_LPT1..3) names: a path, "|command" or "socket://host[:port]"; unset or empty means
// "lp -s -o raw" for PRN and /dev/lp0..2 for the ports. Null when it cannot be opened; a
// printer name is never opened for reading.
ChannelPtr open_channel(const std::string& name, OpenMode mode, DestinationLog& log);

}  // namespace jetlist::platform
