#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/destination.h"
#include "runtime/text_stream.h"

namespace jetlist {

// How the reading of the option files ended.
enum class OptionFilesOutcome {
    read,        // both files (those that exist) were read to their end
    stopped,     // apply answered false for a line: no later line was handed over
    read_error,  // a file could not be read to its end; it was reported on standard error
};

// The standing option files, read in this order: a later line wins over an earlier one.
inline constexpr std::string_view kOptionsFileName = "options.djp";
inline constexpr std::string_view kCharsetFileName = "charset.djp";

// Hands every option line of "options.djp", then "charset.djp" (each looked for in the current
// directory first, then in the program's directory) to apply, in file order; stops at the first
// line apply answers false for. An option line begins with "/"; it is handed over with its
// line end when it has one, and cut to its first 511 bytes when it is longer.
OptionFilesOutcome load_option_files(const std::string& program_path,
                                     runtime::TextStream& standard_error,
                                     platform::OpenedDestinations& destinations,
                                     const std::function<bool(std::string_view line)>& apply);

}  // namespace jetlist
