/*
 * Gives a run the process's own streams, console, named destinations and clock by forwarding to
 * the runtime, console and platform layers.
 */
#include "printer/run_io.h"

#include "platform/clock.h"
#include "platform/file_channel.h"

namespace jetlist::printer {

// The console is opened on standard_error_, so that member must stay declared, and thereby
// constructed, before console_.
SystemRunIo::SystemRunIo()
    : standard_output_(runtime::standard_stream(1)),
      standard_error_(runtime::standard_stream(2)),
      console_(console::open_console(standard_error_)) {}

std::optional<runtime::TextStream> SystemRunIo::open(const std::string& name,
                                                     platform::OpenMode mode) {
    return runtime::open_stream(name, mode, destinations_);
}

runtime::TextStream SystemRunIo::open_standard_input() {
    return {platform::standard_channel(0), platform::OpenMode::read};
}

int64_t SystemRunIo::run_time() {
    return platform::run_time();
}

}  // namespace jetlist::printer
