#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace jetlist::runtime {

using FormatValue = std::variant<std::string_view, int64_t>;

// Fills a message or header format with printf's rules for the directives the program
// uses: %s, %d, %02d, %03d, %4d and "% 4d". The values stand in the order of the directives.
std::string format(std::string_view pattern, std::initializer_list<FormatValue> values);

// The same into out, whose earlier content is replaced; a caller that formats once per
// printed line keeps one string and saves the allocation.
void format_into(std::string& out, std::string_view pattern,
                 std::initializer_list<FormatValue> values);

// Appends the number as "%<width>d" would, with a blank in front of a non-negative number
// when space_sign is set ("% 4d") and zeros in place of blanks when zero_pad is set ("%03d").
void append_number(std::string& out, int64_t number, int width, bool zero_pad, bool space_sign);

}  // namespace jetlist::runtime
