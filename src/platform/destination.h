#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/channel.h"
#include "platform/failure.h"
#include "platform/socket_channel.h"

namespace jetlist::platform {

// How a job is printed on both sides of the sheet by the spooler.
enum class SpoolerSides {
    queue_default,  // as the queue is set up
    long_edge,      // bound at the long edge: portrait sheets
    short_edge,     // bound at the short edge: landscape sheets
};

// How the system spooler takes a job.
struct SpoolerJob {
    // The job is in the printer's own language and passes unchanged; otherwise the spooler
    // converts the document for whatever printer the queue has.
    bool raw = true;
    SpoolerSides sides = SpoolerSides::queue_default;  // sent only when not raw

    bool operator==(const SpoolerJob&) const = default;
};

// The run's record of its destinations: the files it has opened so far (a file behind a
// printer name is emptied on the run's first open and appended to on every later one, the
// way a printer receives one job after another), and how the spooler takes its jobs.
struct OpenedDestinations {
    std::set<std::string> files;
    SpoolerJob spooler;
};

// The destination name of the run's standard output; every other name that is not a printer
// name is a file.
inline constexpr std::string_view kStandardOutputName = "-";

// "PRN", "LPT1", "LPT2" or "LPT3" in any letter case, with no directory part.
bool is_printer_name(std::string_view name);

// The path a name writes to when it is a file or a device: the name itself, or for a printer
// name the path its variable holds (or its default device), or for standard output the path
// that leads to whatever it is; nothing for a command, a network printer or the spooler.
std::optional<std::string> destination_path(const std::string& name);

// Whether a name writes to an ordinary file, one that is there or one that opening it would
// create: a path, standard output on a file, or a printer name whose variable names such a
// path. A device, a pipe, a command, a network printer and the spooler take one job after
// another; a file would hold them run together.
bool leads_to_file(const std::string& name);

// What a printer name leads to as its user set it up: its variable's value (a path,
// "|command" or "socket://host[:port]") or its default device; nothing for the spooler, and
// nothing for a name that is no printer name.
std::optional<std::string> printer_target(const std::string& name);

// Whether a name writes to a terminal: standard output on one, or a path to one. Only a
// character device is opened to find out, without becoming the run's controlling terminal.
bool leads_to_terminal(const std::string& name);

// Opens a file, standard output (kStandardOutputName), or for a printer name the destination
// that its variable (JETLIST_PRN, JETLIST_LPT1..3) names: a path, "|command" or
// "socket://host[:port]"; unset or empty means the spooler for PRN ("lp -s -o raw" for a
// raw job, see SpoolerJob) and /dev/lp0..2 for the ports. A printer name or standard output
// is never opened for reading, and a command of nothing but blanks is not opened. A named pipe
// is opened for writing once it has a reader (try_open_named_pipe). On
// failure, the target (the path, "|command" as written, the spooler's command line, or
// host:port) and the reason.
OpenResult try_open_channel(const std::string& name, OpenMode mode, OpenedDestinations& opened,
                            const SocketTimes& times);
}  // namespace jetlist::platform
