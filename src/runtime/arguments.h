#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jetlist::runtime {

// The words "--" ends option words with; later words are file names even when they begin
// with "/".
inline constexpr std::string_view kEndOfOptions = "--";

// The argument list: program_path first, then the words the shell gave.
std::vector<std::string> expand_arguments(int argc, const char* const* argv);

}  // namespace jetlist::runtime
