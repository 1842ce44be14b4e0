#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "runtime/text_stream.h"

namespace jetlist::console {

inline constexpr std::string_view kUsagePause = "press any key";
inline constexpr std::string_view kVersionFormat = "\n version %s compiled on %s at %s";

// The name the usage screen shows: the path after its last "/" or "\", without a final
// four-character extension that begins with a dot.
std::string program_name(std::string_view program_path);

// The help text on standard output; with pause, a pause on the console after its first half.
void show_usage(std::string_view program_path, runtime::TextStream& standard_output,
                Console& console, bool pause);

}  // namespace jetlist::console
