#include "platform/destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "platform/ascii.h"
#include "platform/command_channel.h"
#include "platform/file_channel.h"
#include "platform/file_identity.h"
#include "platform/named_pipe.h"
#include "platform/standard_descriptors.h"

namespace jetlist::platform {

namespace {

// The printer names and, for each, the device used when its variable is unset or empty
// (none for PRN: it goes to the spooler).
struct Printer {
    std::string_view name;
    const char* default_device;
};

constexpr std::array kPrinters = {
    Printer{"PRN", nullptr},
    Printer{"LPT1", "/dev/lp0"},
    Printer{"LPT2", "/dev/lp1"},
    Printer{"LPT3", "/dev/lp2"},
};

// The variable that redirects a printer is this prefix followed by the printer's name.
constexpr std::string_view kVariablePrefix = "JETLIST_";
constexpr std::string_view kCommandPrefix = "|";
constexpr std::string_view kSocketPrefix = "socket://";
constexpr std::string_view kBlanks = " \t";
constexpr const char* kShell = "/bin/sh";
constexpr const char* kShellCommandOption = "-c";
constexpr std::string_view kNotReadableReason = "a printer cannot be read from";
constexpr std::string_view kOutputNotReadableReason = "standard output cannot be read from";
// Where the run's standard output leads, whatever it is.
constexpr const char* kStandardOutputPath = "/dev/stdout";

// The spooler's job options.
constexpr const char* kOptionFlag = "-o";
constexpr const char* kRawOption = "raw";
constexpr const char* kLongEdgeOption = "sides=two-sided-long-edge";
constexpr const char* kShortEdgeOption = "sides=two-sided-short-edge";

// The system spooler, run without a shell: the default queue, no job id printed; a raw job
// as it is, another converted for the printer, on both sides when asked.
std::vector<std::string> spooler_command(const SpoolerJob& job) {
    std::vector<std::string> command = {"lp", "-s"};
    if (job.raw) {
        command.insert(command.end(), {kOptionFlag, kRawOption});
        return command;
    }
    switch (job.sides) {
        case SpoolerSides::long_edge:
            command.insert(command.end(), {kOptionFlag, kLongEdgeOption});
            break;
        case SpoolerSides::short_edge:
            command.insert(command.end(), {kOptionFlag, kShortEdgeOption});
            break;
        case SpoolerSides::queue_default:
            break;
    }
    return command;
}

const Printer* find_printer(std::string_view name) {
    for (const Printer& printer : kPrinters) {
        if (equal_ignoring_case(printer.name, name)) return &printer;
    }
    return nullptr;
}

// The value of the variable that redirects the printer; null when it is unset.
const char* variable_value(const Printer& printer) {
    const std::string variable = std::string(kVariablePrefix) + std::string(printer.name);
    return std::getenv(variable.c_str());
}

OpenResult open_default(const Printer& printer, const SpoolerJob& spooler) {
    if (printer.default_device == nullptr) return try_open_command(spooler_command(spooler));
    // Never O_CREAT: a missing port must fail, not become a file under /dev.
    return try_open_file_with_flags(printer.default_device, O_WRONLY | O_NOCTTY);
}

// A shell command line; one with nothing to run fails here rather than giving a shell that
// takes the job and prints nothing.
OpenResult open_shell_command(const std::string& value) {
    const std::string command = value.substr(kCommandPrefix.size());
    if (command.find_first_not_of(kBlanks) == std::string::npos) {
        return failure(Action::open, value, std::string(kEmptyCommandReason));
    }
    OpenResult started = try_open_command({kShell, kShellCommandOption, command});
    if (!started) return failure(Action::open, value, started.error().reason);
    return started;
}

OpenResult open_value(const std::string& value, OpenedDestinations& opened,
                      const SocketTimes& times) {
    const std::string_view text = value;
    if (text.starts_with(kCommandPrefix)) return open_shell_command(value);
    if (text.starts_with(kSocketPrefix)) {
        return try_open_socket(text.substr(kSocketPrefix.size()), times);
    }
    if (is_named_pipe(value)) return try_open_named_pipe(value, times);
    const bool first_open = !opened.files.contains(value);
    OpenResult channel = try_open_destination_file(value, first_open);
    if (channel) opened.files.insert(value);
    return channel;
}

}  // namespace

bool is_printer_name(std::string_view name) {
    return find_printer(name) != nullptr;
}

std::optional<std::string> destination_path(const std::string& name) {
    if (name == kStandardOutputName) return std::string(kStandardOutputPath);
    const Printer* printer = find_printer(name);
    if (printer == nullptr) return name;
    const char* value = variable_value(*printer);
    if (value == nullptr || *value == '\0') {
        if (printer->default_device == nullptr) return std::nullopt;
        return std::string(printer->default_device);
    }
    const std::string_view text = value;
    if (text.starts_with(kCommandPrefix) || text.starts_with(kSocketPrefix)) return std::nullopt;
    return std::string(text);
}

bool leads_to_file(const std::string& name) {
    const Printer* printer = find_printer(name);
    const char* value = printer == nullptr ? nullptr : variable_value(*printer);
    // The spooler, or a port's device: never created.
    if (printer != nullptr && (value == nullptr || *value == '\0')) return false;
    const std::optional<std::string> path = destination_path(name);
    return path && (is_ordinary_file(*path) || !identity_of_path(*path));
}

std::optional<std::string> printer_target(const std::string& name) {
    const Printer* printer = find_printer(name);
    if (printer == nullptr) return std::nullopt;
    const char* value = variable_value(*printer);
    if (value != nullptr && *value != '\0') return std::string(value);
    if (printer->default_device == nullptr) return std::nullopt;
    return std::string(printer->default_device);
}

bool leads_to_terminal(const std::string& name) {
    const std::optional<std::string> path = destination_path(name);
    struct stat status {};
    if (!path || ::stat(path->c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
    const int fd = ::open(path->c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool terminal = is_terminal(fd);
    ::close(fd);
    return terminal;
}

OpenResult try_open_channel(const std::string& name, OpenMode mode, OpenedDestinations& opened,
                            const SocketTimes& times) {
    if (name == kStandardOutputName) {
        if (mode != OpenMode::read) return standard_channel(StandardStream::output);
        return failure(Action::open, name, std::string(kOutputNotReadableReason));
    }
    const Printer* printer = find_printer(name);
    if (printer == nullptr) {
        if (mode != OpenMode::read && is_named_pipe(name)) return try_open_named_pipe(name, times);
        return try_open_file(name, mode);
    }
    if (mode == OpenMode::read) return failure(Action::open, name, std::string(kNotReadableReason));
    const char* value = variable_value(*printer);
    if (value == nullptr || *value == '\0') return open_default(*printer, opened.spooler);
    return open_value(value, opened, times);
}

}  // namespace jetlist::platform
