#pragma once

#include <string>
#include <string_view>

namespace jetlist {

// The whole help: every option in its slash and long forms, grouped, with examples; no line
// is wider than kHelpWidth columns.
std::string help_text(std::string_view program_name);

inline constexpr std::size_t kHelpWidth = 80;

}  // namespace jetlist
