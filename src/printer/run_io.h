#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "platform/channel.h"
#include "platform/destination.h"
#include "runtime/text_stream.h"

namespace jetlist::printer {

// Everything one run reads and writes: its standard output and standard error, its console,
// the files and printer destinations it opens by name, and its clock. The program runs on
// the system's; tests run whole jobs on one in memory.
class RunIo {
  public:
    virtual ~RunIo() = default;
    virtual runtime::TextStream& standard_output() = 0;
    virtual runtime::TextStream& standard_error() = 0;
    virtual console::Console& console() = 0;
    // Opens a file or printer destination by name; nothing when it cannot be opened.
    virtual std::optional<runtime::TextStream> open(const std::string& name,
                                                    platform::OpenMode mode) = 0;
    // The run's standard input, for reading.
    virtual runtime::TextStream open_standard_input() = 0;
    // The time the page headers show, in seconds since the epoch.
    virtual int64_t run_time() = 0;
};

// The process's own: the standard streams, the terminal (or, without one, standard error),
// the file system and the printer destinations, and the clock.
class SystemRunIo final : public RunIo {
  public:
    SystemRunIo();
    SystemRunIo(const SystemRunIo&) = delete;
    SystemRunIo& operator=(const SystemRunIo&) = delete;

    runtime::TextStream& standard_output() override { return standard_output_; }
    runtime::TextStream& standard_error() override { return standard_error_; }
    console::Console& console() override { return *console_; }
    std::optional<runtime::TextStream> open(const std::string& name,
                                            platform::OpenMode mode) override;
    runtime::TextStream open_standard_input() override;
    int64_t run_time() override;

  private:
    runtime::TextStream standard_output_;
    runtime::TextStream standard_error_;
    std::unique_ptr<console::Console> console_;  // may write to standard_error_
    // A file behind a printer name is emptied on the run's first open, appended to later.
    platform::OpenedDestinations destinations_;
};

}  // namespace jetlist::printer
