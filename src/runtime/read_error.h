#pragma once

#include <string_view>

#include "runtime/text_stream.h"

namespace jetlist::runtime {

// A source or option file whose reading failed ends there as at its end; the user is told
// once, and the run ends with -1.
inline constexpr std::string_view kReadErrorMessage = "\a\n Error reading %s\a\n";

void report_read_error(TextStream& standard_error, std::string_view name);

}  // namespace jetlist::runtime
