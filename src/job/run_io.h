#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/console.h"
#include "platform/channel.h"
#include "platform/destination.h"
#include "platform/expected.h"
#include "platform/failure.h"
#include "platform/file_identity.h"
#include "platform/standard_descriptors.h"
#include "runtime/text_stream.h"

namespace jetlist {

using runtime::OpenedStream;

// Standard input's name in the page header and in messages, unless the run's input and output
// name it otherwise.
inline constexpr std::string_view kStandardInputName = "stdin";

// What the run's own unnamed file is called where a failure of it is told.
inline constexpr std::string_view kScratchFileName = "a temporary file";

// A lock held, or why the file could not be opened to hold it.
using HeldLock = platform::Outcome;

// The standard streams, for questions about where they lead.
using platform::StandardStream;

// Everything one run reads and writes: its standard output and standard error, its console,
// the files and printer destinations it opens by name, and its clock. The program runs on
// the system's; tests run whole jobs on one in memory.
class RunIo {
  public:
    virtual ~RunIo() = default;
    virtual runtime::TextStream& standard_output() = 0;
    virtual runtime::TextStream& standard_error() = 0;
    virtual console::Console& console() = 0;
    // Opens a file or printer destination by name; the target and the system's reason when
    // it cannot be opened.
    virtual OpenedStream open(const std::string& name, platform::OpenMode mode) = 0;
    // How the system spooler takes the jobs that later opens of a printer name send it.
    virtual void set_spooler_job(const platform::SpoolerJob& job) = 0;
    // Whether anything (a file, a directory, a device, a pipe) is at the path.
    virtual bool exists(const std::string& path) const = 0;
    // Whether a directory is at the path.
    virtual bool is_directory(const std::string& path) const = 0;
    // Whether a name writes to an ordinary file, there or to be created (a path, or a printer
    // whose variable names one), rather than to a printer that takes one job after another.
    virtual bool leads_to_file(const std::string& name) const = 0;
    // The ordinary file a name reads or writes (for a printer name, the file its variable
    // names); nothing when there is no such file.
    virtual std::optional<platform::FileIdentity> file_identity(const std::string& name) = 0;
    // Holds an exclusive lock on the file until the run ends; the file is created when
    // missing and never emptied here. When another run holds it, on_busy is called once and
    // the run waits. The target and the system's reason when the lock could not be taken (or
    // the wait was interrupted).
    [[nodiscard]] virtual HeldLock hold_lock(const std::string& name,
                                             const std::function<void()>& on_busy) = 0;
    // Whether the standard stream shows on a terminal.
    virtual bool on_terminal(StandardStream stream) = 0;
    // The run's standard input, for reading.
    virtual runtime::TextStream open_standard_input() = 0;
    // A file of the run's own that no name reaches, for writing and then, after a rewind,
    // reading: it is gone when the run ends, however it ends. The directory and the system's
    // reason when none can be made.
    virtual OpenedStream open_scratch_file() = 0;
    // The name standard input shows as: a spooler's job is named by its title.
    virtual std::string standard_input_name() const { return std::string(kStandardInputName); }
    // Whether standard input brings data (a pipe, a socket or a file) rather than being a
    // terminal or a device such as /dev/null.
    virtual bool standard_input_is_data() = 0;
    // Whether a destination name writes to a terminal (standard output on one, /dev/tty).
    virtual bool leads_to_terminal(const std::string& name) = 0;
    // What a printer name leads to: its variable's value or its default device; nothing for
    // the spooler or a name that is no printer name.
    virtual std::optional<std::string> printer_target(const std::string& name) = 0;
    // An environment variable's value; nothing when it is unset or empty.
    virtual std::optional<std::string> environment_value(const std::string& name) = 0;
    // Ends the line the run left open on its terminal, so that what follows starts on a line
    // of its own; a file or a pipe keeps its bytes as they are.
    virtual void end_open_line() = 0;
    // The time the page headers show, in seconds since the epoch; SOURCE_DATE_EPOCH's value
    // when it holds no such time.
    virtual platform::Expected<int64_t, platform::Failure> run_time() = 0;
};

// The process's own: the standard streams, the terminal (or, without one, standard error),
// the file system and the printer destinations, and the clock.
class SystemRunIo final : public RunIo {
  public:
    // closed_at_start: the standard streams the run was started without.
    explicit SystemRunIo(platform::ClosedStreams closed_at_start);
    SystemRunIo(const SystemRunIo&) = delete;
    SystemRunIo& operator=(const SystemRunIo&) = delete;

    runtime::TextStream& standard_output() override { return standard_output_; }
    runtime::TextStream& standard_error() override { return standard_error_; }
    console::Console& console() override { return *console_; }
    OpenedStream open(const std::string& name, platform::OpenMode mode) override;
    void set_spooler_job(const platform::SpoolerJob& job) override { destinations_.spooler = job; }
    bool exists(const std::string& path) const override;
    bool is_directory(const std::string& path) const override;
    bool leads_to_file(const std::string& name) const override {
        return platform::leads_to_file(name);
    }
    std::optional<platform::FileIdentity> file_identity(const std::string& name) override;
    [[nodiscard]] HeldLock hold_lock(const std::string& name,
                                     const std::function<void()>& on_busy) override;
    bool on_terminal(StandardStream stream) override;
    runtime::TextStream open_standard_input() override;
    OpenedStream open_scratch_file() override;
    bool standard_input_is_data() override;
    bool leads_to_terminal(const std::string& name) override {
        return platform::leads_to_terminal(name);
    }
    std::optional<std::string> printer_target(const std::string& name) override {
        return platform::printer_target(name);
    }
    std::optional<std::string> environment_value(const std::string& name) override;
    platform::Expected<int64_t, platform::Failure> run_time() override;
    void end_open_line() override;

  private:
    // Where the run left its terminal's cursor; before the streams that note on it.
    platform::TerminalLine terminal_line_;
    runtime::TextStream standard_output_;
    runtime::TextStream standard_error_;
    std::unique_ptr<console::Console> console_;  // may write to standard_error_
    // A file behind a printer name is emptied on the run's first open, appended to later;
    // and how the spooler takes the run's jobs.
    platform::OpenedDestinations destinations_;
    // The locks the run holds, released when it ends.
    std::vector<platform::ChannelPtr> locks_;
    // A job for standard output that the run was started without would be lost.
    platform::ClosedStreams closed_at_start_;
};

}  // namespace jetlist
