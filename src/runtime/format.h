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

// How a "%d" directive sets its number.
struct NumberLayout {
    int width = 0;            // at least this many characters
    bool zero_pad = false;    // zeros in place of blanks ("%03d")
    bool space_sign = false;  // a blank in front of a non-negative number ("% 4d")
};

// Appends the number as its directive would.
void append_number(std::string& out, int64_t number, NumberLayout layout);

}  // namespace jetlist::runtime
