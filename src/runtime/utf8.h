#pragma once

#include <cstddef>
#include <string_view>

namespace jetlist::runtime {

// Bytes below this are ASCII: each is a whole character of its own.
inline constexpr unsigned char kFirstNonAsciiByte = 0x80;

// The byte length of the character that a lead byte begins: 1 for ASCII, 2 to 4 for the
// lead bytes of well-formed UTF-8, 0 for a byte that begins no character (a continuation
// byte, C0, C1, F5 to FF).
std::size_t sequence_length(unsigned char lead);

// True for the bytes 80 to BF, which only continue a character.
constexpr bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// One step of decoding from the start of a text.
struct DecodedCharacter {
    enum class Status {
        complete,    // a well-formed character of `length` bytes, its value in code_point
        invalid,     // the first byte is no part of a well-formed character
        incomplete,  // the text ends inside a character that is well-formed so far
    };
    Status status;
    std::size_t length;  // complete: the character's bytes; incomplete: the bytes there are
    char32_t code_point;
};

// Decodes the character at the start of a non-empty text. Overlong forms, surrogates and
// values past U+10FFFF are invalid, as the C library's converters hold them.
DecodedCharacter decode_character(std::string_view text);

// The number of bytes at the start of a text that are below 0x80.
std::size_t ascii_prefix_length(std::string_view text);

// The start of a text that is printable ASCII, 0x20 to 0x7E, and with `tabs` TABs too: text
// that every stage of a listing but the TABs' expansion passes on as it is.
struct PrintablePrefix {
    std::size_t length;
    bool tab;  // it holds a TAB
};
// Sixteen bytes a step where the processor compares that many at once.
PrintablePrefix printable_prefix(std::string_view text, bool tabs);

// The number of bytes at the start of a text that make up whole, well-formed characters.
std::size_t well_formed_prefix_length(std::string_view text);

// True when a sample from the start of a file reads as UTF-8: it holds at least one
// well-formed multi-byte character and no invalid byte. A character cut off by the end of
// the sample (the sample is the first bytes of a longer file) is not held against it.
bool looks_like_utf8(std::string_view sample);

// The number of characters: every byte counts one except the continuation bytes (80 to BF).
// For well-formed UTF-8 this is the number of code points; an invalid byte that stands
// alone counts as the one character it will print as.
std::size_t count_characters(std::string_view text);

}  // namespace jetlist::runtime
