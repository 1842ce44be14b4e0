#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jetlist::printer {

// An ISO 8601 date and time, "1998-01-05T09:07:03" with "Z" or "+01:00" or neither after it,
// as a PDF date: "D:19980105090703", "Z" or "+01'00'" after it; empty for anything else.
std::string pdf_date(std::string_view iso);

// A text as a PDF text string: printable ASCII as a literal "(...)", anything else as UTF-16BE
// with a byte order mark, in hexadecimal. Bytes that begin no well-formed UTF-8 character
// become U+FFFD.
std::string pdf_text_string(std::string_view utf8);

// A carriage return in a literal string, which a reader would take for a line end.
inline constexpr std::string_view kEscapedReturn = "\\r";

// Appends a byte to a literal string: the string's delimiters and its escape are escaped,
// and a carriage return. Inline: every glyph of a page passes here.
inline void append_literal_byte(std::string& out, char byte) {
    if (byte == '\r') {
        out += kEscapedReturn;
        return;
    }
    if (byte == '(' || byte == ')' || byte == '\\') out += '\\';
    out += byte;
}

// Appends a UTF-16 unit or a glyph index as four hexadecimal digits, as a hexadecimal
// string holds it.
void append_hex_unit(std::string& out, uint32_t unit);

// Appends a character in UTF-16 as hexadecimal digits, four for each unit.
void append_hex_utf16(std::string& out, char32_t code_point);

}  // namespace jetlist::printer
