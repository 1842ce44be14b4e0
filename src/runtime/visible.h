#pragma once

#include <string>
#include <string_view>

namespace jetlist::runtime {

inline constexpr unsigned char kFirstPrintable = 0x20;
inline constexpr unsigned char kDelete = 0x7f;

// The C0 controls and DEL: the bytes a printer or a terminal may take as commands.
constexpr bool is_control(unsigned char byte) {
    return byte < kFirstPrintable || byte == kDelete;
}

// A caret form is this and a second character.
inline constexpr char kCaret = '^';

// Appends the caret form of a control byte: "^[" for ESC.
void append_caret_form(unsigned char control, std::string& out);

// The text with every control byte shown the way a terminal user knows it: ESC as "^[",
// byte 1 as "^A", DEL as "^?". A name repeated to a terminal this way cannot drive it.
std::string visible_controls(std::string_view text);

}  // namespace jetlist::runtime
