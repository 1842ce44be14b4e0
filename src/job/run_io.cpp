/*
 * Carries out RunIo on the real process, mostly by passing calls to the platform and runtime
 * layers. Both output streams and the console share one terminal line record, which end_open_line
 * reads to learn who left a line unfinished. Opens share the destinations record, and locks pile
 * up in the object until it is destroyed.
 */
#include "job/run_io.h"

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/locked_file.h"
#include "platform/scratch_file.h"
#include "runtime/format.h"

namespace jetlist {

namespace {

constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kConsoleLineEnd = "\r\n";

}  // namespace

// Members are built in the order the class declares them, whatever the order written here. The
// terminal line must exist before its address is handed out, and standard_error_ before the
// console that may write to it.
SystemRunIo::SystemRunIo(platform::ClosedStreams closed_at_start)
    : standard_output_(runtime::standard_stream(StandardStream::output, &terminal_line_)),
      standard_error_(runtime::standard_stream(StandardStream::error, &terminal_line_)),
      console_(console::open_console(standard_error_, &terminal_line_)),
      closed_at_start_(std::move(closed_at_start)) {}

namespace {

// On the console when a network printer has taken no data for a while.
constexpr std::string_view kStallNotice = "\n\r waiting for %s to take data; Ctrl-C cancels";
constexpr std::string_view kStandardOutputTarget = "stdout";
constexpr std::string_view kClosedOutputReason = "standard output was closed when the run began";

}  // namespace

OpenedStream SystemRunIo::open(const std::string& name, platform::OpenMode mode) {
    // Answered before anything is opened, as an ordinary open failure, so open_printer reports it
    // like any other.
    if (name == platform::kStandardOutputName &&
        closed_at_start_.contains(StandardStream::output)) {
        return platform::failure(platform::Action::open, std::string(kStandardOutputTarget),
                                 std::string(kClosedOutputReason));
    }
    platform::SocketTimes times;
    // The callback captures this object, so it may be called only while the object lives.
    times.on_stall = [this](const std::string& target) {
        console_->write(runtime::format(kStallNotice, {target}));
    };
    return runtime::open_stream(name, mode, destinations_, times);
}

bool SystemRunIo::exists(const std::string& path) const {
    // A path whose identity cannot be read counts as absent.
    return platform::identity_of_path(path).has_value();
}

bool SystemRunIo::is_directory(const std::string& path) const {
    return platform::is_directory(path);
}

std::optional<platform::FileIdentity> SystemRunIo::file_identity(const std::string& name) {
    const std::optional<std::string> path = platform::destination_path(name);
    // The name is first turned into a path; a name without one, or a path to a device or
    // directory, gives nothing, so callers compare ordinary files alone.
    if (!path || !platform::is_ordinary_file(*path)) return std::nullopt;
    return platform::identity_of_path(*path);
}

HeldLock SystemRunIo::hold_lock(const std::string& name, const std::function<void()>& on_busy) {
    platform::OpenResult lock =
        platform::open_locked_file(name, platform::OpenMode::append, on_busy);
    if (!lock) return platform::unexpected(lock.error());
    // Keeping the channel keeps the lock: dropping it here would release the file at once. The
    // caller learns of success but gets no handle, so a lock cannot be given up early.
    locks_.push_back(std::move(*lock));
    return platform::Done{};
}

bool SystemRunIo::on_terminal(StandardStream stream) {
    return platform::is_terminal(stream);
}

runtime::TextStream SystemRunIo::open_standard_input() {
    // Each call makes a new stream on the process's input, unlike standard_output(), which returns
    // a kept one.
    return {platform::standard_channel(StandardStream::input), platform::OpenMode::read};
}

OpenedStream SystemRunIo::open_scratch_file() {
    platform::OpenResult channel = platform::open_scratch_file();
    if (!channel) return platform::unexpected(channel.error());
    // The fixed name stands in for a path in later failures of this stream; a failure to create
    // the file keeps the platform's own target and reason.
    return runtime::TextStream(std::move(*channel), platform::OpenMode::write,
                               std::string(kScratchFileName));
}

bool SystemRunIo::standard_input_is_data() {
    return platform::is_data_stream(StandardStream::input);
}

std::optional<std::string> SystemRunIo::environment_value(const std::string& name) {
    return platform::environment_value(name);
}

platform::Expected<int64_t, platform::Failure> SystemRunIo::run_time() {
    return platform::run_time();
}

void SystemRunIo::end_open_line() {
    // The line end goes through whichever writer left the line open, so it follows that writer's
    // own text even if some is still buffered.
    switch (terminal_line_.open_line_writer()) {
        case platform::TerminalWriter::standard_output:
            standard_output_.write(kLineEnd);
            break;
        case platform::TerminalWriter::standard_error:
            standard_error_.write(kLineEnd);
            break;
        case platform::TerminalWriter::console:
            // The console's LF keeps the column.
            console_->write(kConsoleLineEnd);
            break;
        // No line is open on a terminal, so nothing is written and redirected output gains no
        // stray newline.
        case platform::TerminalWriter::none:
            break;
    }
}

}  // namespace jetlist
