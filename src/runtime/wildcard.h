#pragma once

#include <string_view>

namespace jetlist::runtime {

// Whether a word holds "*" or "?".
bool has_wildcard(std::string_view word);

// Whether the whole name matches the pattern: "*" stands for any run of characters, none
// included, "?" for one character; ASCII letters match without regard to case.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace jetlist::runtime
