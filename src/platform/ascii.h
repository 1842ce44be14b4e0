#pragma once

#include <cstddef>
#include <string_view>

namespace jetlist::platform {

// The control characters that several layers look for or write.
inline constexpr char kBell = '\a';
inline constexpr char kLineFeed = '\n';
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kEscape = '\x1b';

// Text rules that hold whatever the locale says: only the ASCII letters have a case, only
// "0" to "9" are digits.

constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    }
    return true;
}

}  // namespace jetlist::platform
