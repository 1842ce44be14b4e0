/*
 * Fills patterns with text and numbers under a small part of printf's rules. format_into copies
 * the plain stretches, reads each directive into a NumberLayout and takes the next value;
 * append_number sets the digits. Values left over at the end are ignored.
 */
#include "runtime/format.h"

#include "platform/ascii.h"

namespace jetlist::runtime {

void append_number(std::string& out, int64_t number, NumberLayout layout) {
    // Built from the right end of a local buffer and appended at once: the listing formats
    // a number for every printed line.
    char text[48];
    char* end = text + sizeof text;
    char* start = end;
    // Negating as unsigned keeps the lowest int64_t value from overflowing.
    uint64_t magnitude =
        number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    // Runs at least once, so that 0 prints as "0".
    do {
        *--start = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const char sign = number < 0 ? '-' : (layout.space_sign ? ' ' : '\0');
    // The cap keeps the padding inside the 48-byte buffer.
    const int width = layout.width > 40 ? 40 : layout.width;
    const int used = static_cast<int>(end - start) + (sign != '\0' ? 1 : 0);
    // Zeros go between sign and digits, blanks before the sign: -5 at width 3 gives "-05" or "
    // -5".
    if (layout.zero_pad) {
        for (int i = used; i < width; ++i) *--start = '0';
        if (sign != '\0') *--start = sign;
    } else {
        if (sign != '\0') *--start = sign;
        for (int i = used; i < width; ++i) *--start = ' ';
    }
    out.append(start, static_cast<std::size_t>(end - start));
}

void format_into(std::string& out, std::string_view pattern,
                 std::initializer_list<FormatValue> values) {
    // Neither the pattern nor a text value may be a view into out, as its content is dropped here.
    out.clear();
    auto value = values.begin();
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t percent = pattern.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        out.append(pattern.substr(i, percent - i));
        std::size_t j = percent + 1;
        NumberLayout layout;
        layout.space_sign = j < pattern.size() && pattern[j] == ' ';
        if (layout.space_sign) ++j;
        // The zero is not skipped: the loop below reads it as a leading digit, so "03" still gives
        // width 3.
        layout.zero_pad = j < pattern.size() && pattern[j] == '0';
        while (j < pattern.size() && platform::is_ascii_digit(pattern[j])) {
            layout.width = layout.width * 10 + (pattern[j++] - '0');
        }
        // An unknown or cut-off directive, or one with no value left, prints its percent sign as
        // it stands and scanning goes on right behind it. "100%" therefore stays whole, and "%%"
        // prints both signs.
        if (j >= pattern.size() || (pattern[j] != 's' && pattern[j] != 'd') ||
            value == values.end()) {
            out.push_back('%');
            i = percent + 1;
            continue;
        }
        // The directive must fit the value's type: std::get throws on a mismatch.
        if (pattern[j] == 's') {
            out.append(std::get<std::string_view>(*value));
        } else {
            append_number(out, std::get<int64_t>(*value), layout);
        }
        ++value;
        i = j + 1;
    }
}

std::string format(std::string_view pattern, std::initializer_list<FormatValue> values) {
    std::string out;
    format_into(out, pattern, values);
    return out;
}

}  // namespace jetlist::runtime
