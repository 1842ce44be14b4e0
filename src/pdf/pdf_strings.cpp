/*
 * Turns dates and texts into the string forms that PDF objects hold. A date is checked against a
 * shape, then reduced to its digits, with its zone rewritten apart. A text goes out as an escaped
 * literal or, through its UTF-16 units, as hexadecimal digits, and pdf_format puts the delimiters
 * around either.
 */
#include "pdf/pdf_strings.h"

#include <array>
#include <cstddef>
#include <optional>

#include "pdf/pdf_format.h"
#include "runtime/utf16_line.h"

namespace jetlist::printer {

namespace {

constexpr std::string_view kDatePrefix = "D:";
// Where the digits of each field stand in "1998-01-05T09:07:03", and the separators.
constexpr std::string_view kDateShape = "dddd-dd-ddTdd:dd:dd";
constexpr std::string_view kEastZoneShape = "+dd:dd";
constexpr std::string_view kWestZoneShape = "-dd:dd";
constexpr std::string_view kUtc = "Z";
constexpr char kZoneMinutesMark = '\'';
// A text string in UTF-16 begins with its byte order mark.
constexpr std::string_view kUtf16StringFormat = "<FEFF%s>";
constexpr std::string_view kLiteralStringFormat = "(%s)";
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// True when the text has the shape: 'd' a digit, anything else itself.
bool shaped(std::string_view text, std::string_view shape) {
    // Equal sizes let the loop index both views by one position.
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 'd' ? !digit(text[i]) : text[i] != shape[i]) return false;
    }
    return true;
}

// The PDF form of a zone after the time; nothing when it is none.
std::optional<std::string> zone(std::string_view text) {
    // No zone is valid and adds nothing, unlike nullopt, which makes pdf_date reject the whole
    // date.
    if (text.empty()) return "";
    if (text == kUtc) return std::string(kUtc);
    if (!shaped(text, kEastZoneShape) && !shaped(text, kWestZoneShape)) return std::nullopt;
    // "+01:00" gives "+01" here; the colon at position 3 is skipped and "00" follows between the
    // marks.
    std::string out(text.substr(0, 3));
    out += kZoneMinutesMark;
    out += text.substr(4, 2);
    out += kZoneMinutesMark;
    return out;
}

std::string utf16_string(std::string_view utf8) {
    std::string units;
    runtime::Utf16Line line;
    line.assign(utf8);
    for (const char16_t unit : line.units()) append_hex_unit(units, unit);
    return pdf_format(kUtf16StringFormat, {units});
}

}  // namespace

std::string pdf_date(std::string_view iso) {
    if (iso.size() < kDateShape.size() || !shaped(iso.substr(0, kDateShape.size()), kDateShape)) {
        return "";
    }
    const std::optional<std::string> offset = zone(iso.substr(kDateShape.size()));
    if (!offset) return "";
    std::string out(kDatePrefix);
    for (const char c : iso.substr(0, kDateShape.size())) {
        if (digit(c)) out += c;
    }
    return out + *offset;
}

std::string pdf_text_string(std::string_view utf8) {
    for (const char c : utf8) {
        // A byte of a multi-byte character fails this test whether char is signed (below the
        // space) or unsigned (above "~"), and a single such byte sends the whole text to UTF-16.
        if (c < kFirstPrintable || c > kLastPrintable) return utf16_string(utf8);
    }
    std::string escaped;
    for (const char c : utf8) append_literal_byte(escaped, c);
    // A "%" in the text stays itself, since append_pdf looks for placeholders in the format only.
    return pdf_format(kLiteralStringFormat, {escaped});
}

void append_hex_unit(std::string& out, uint32_t unit) {
    // The highest four bits come first: 0x20AC gives "20AC". Bits above the low sixteen are
    // dropped.
    for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(unit >> shift) & 0xF];
}

void append_hex_utf16(std::string& out, char32_t code_point) {
    const runtime::Utf16Units units = runtime::utf16_units(code_point);
    append_hex_unit(out, units.first);
    // A character above U+FFFF needs a surrogate pair: U+1F600 becomes "D83DDE00".
    if (units.pair) append_hex_unit(out, units.second);
}

}  // namespace jetlist::printer
