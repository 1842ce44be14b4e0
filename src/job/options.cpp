#include "job/options.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace jetlist {

namespace {

constexpr char kQuote = '"';

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// The characters from the third on must all be digits (none is 0); a value beyond 32 bits
// is no number.
std::optional<int32_t> digits_value(std::string_view word) {
    int64_t value = 0;
    for (char c : word.substr(2)) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// The port number of /W, read as a decimal conversion would: blanks skipped, a sign taken,
// digits up to the first other character; 0 when no digit follows.
std::optional<int32_t> port_value(std::string_view word) {
    std::size_t i = 2;
    while (i < word.size() && (word[i] == ' ' || (word[i] >= '\t' && word[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    int64_t value = 0;
    for (; i < word.size() && is_digit(word[i]); ++i) {
        value = value * 10 + (word[i] - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max() ||
        value < std::numeric_limits<int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// The text of /B and /C: the word from its third character on, or, when that is a double
// quote, from its fourth with its last character dropped; cut to kTextLimit characters.
std::string quoted_text(std::string_view word) {
    std::string_view text = word.size() > 2 ? word.substr(2) : std::string_view();
    if (!text.empty() && text.front() == kQuote) {
        text.remove_prefix(1);
        if (!text.empty()) text.remove_suffix(1);
    }
    return std::string(text.substr(0, kTextLimit));
}

OptionOutcome apply_c_word(std::string_view word, JobSettings& s) {
    const std::string_view rest = word.substr(1);
    if (rest == "color" || rest == "COLOR") {
        s.color_cartridge = 1;
    } else if (rest == "cpi10" || rest == "CPI10") {
        s.pitch_16_5 = 0;
        s.pitch_10 = 1;
    } else if (equal_ignoring_case(rest, "cpi12")) {
        s.pitch_16_5 = 0;
        s.pitch_12 = 1;
    } else if (equal_ignoring_case(rest, "cpi16")) {
        s.pitch_16_5 = 1;
    } else if (equal_ignoring_case(rest, "cpi20")) {
        s.pitch_20 = 1;
        s.pitch_16_5 = 0;
    } else if (equal_ignoring_case(rest, "cpip")) {
        s.pitch_16_5 = 0;
        s.proportional = 1;
    } else if (equal_ignoring_case(rest, "cpipq")) {
        s.pitch_16_5 = 0;
        s.proportional = 1;
        s.letter_quality = 1;
        s.no_line_numbers = 1;
    } else if (equal_ignoring_case(rest, "cpipi")) {
        s.proportional = 1;
        s.italic = 1;
        s.pitch_16_5 = 0;
        s.no_line_numbers = 1;
    } else if (equal_ignoring_case(rest, "cpitest")) {
        s.proportional = 0;
        s.italic = 0;
        s.pitch_16_5 = 0;
        s.no_line_numbers = 0;
        s.test_layout = 1;
    } else {
        s.comment_on = 1;
        s.comment_text = quoted_text(word);
    }
    return OptionOutcome::applied;
}

OptionOutcome apply_d_word(std::string_view word, JobSettings& s) {
    switch (word.size()) {
        case 2:
            s.double_space = 1;
            return OptionOutcome::applied;
        case 3:
            if (upper(word[2]) != 'U') break;
            s.manual_duplex = 1;
            return OptionOutcome::applied;
        case 4:
            // The third character is not looked at: /DXI is printer duplex as well.
            if (upper(word[3]) != 'I') break;
            s.printer_duplex = 1;
            return OptionOutcome::applied;
        case 5:
            if (upper(word[2]) != 'A' || upper(word[3]) != 'R' || upper(word[4]) != 'K') break;
            s.bold = 1;
            return OptionOutcome::applied;
        default:
            break;
    }
    return OptionOutcome::rejected;
}

OptionOutcome apply_n_word(std::string_view word, JobSettings& s) {
    if (word.size() == 2) {
        s.no_line_numbers = 1;
        return OptionOutcome::applied;
    }
    if (word.size() == 3 && upper(word[2]) == 'O') {
        s.pitch_12 = 1;
        return OptionOutcome::applied;
    }
    return OptionOutcome::rejected;
}

OptionOutcome apply_p_word(std::string_view word, JobSettings& s) {
    const char paper = word.size() > 2 ? upper(word[2]) : '\0';
    if (paper == 'L') {
        s.paper_legal = 1;
    } else if (paper == 'A') {
        s.paper_a4 = 1;
    } else {
        return OptionOutcome::usage_malformed;
    }
    return OptionOutcome::applied;
}

// /H, /I and /T: H and T take no 0.
OptionOutcome apply_number_word(std::string_view word, bool zero_allowed, int32_t& field) {
    const std::optional<int32_t> value = digits_value(word);
    if (!value || (*value == 0 && !zero_allowed)) return OptionOutcome::rejected;
    field = *value;
    return OptionOutcome::applied;
}

OptionOutcome apply_w_word(std::string_view word, JobSettings& s) {
    const std::optional<int32_t> value = port_value(word);
    if (!value || *value < 1 || *value > 3) return OptionOutcome::rejected;
    s.port_chosen = 1;
    s.port_number = *value;
    return OptionOutcome::applied;
}

}  // namespace

std::string_view option_word(std::string_view word) {
    if (!word.empty() && word.back() == '\n') word.remove_suffix(1);
    return word;
}

OptionOutcome parse_option(std::string_view line, JobSettings& s) {
    const std::string_view word = option_word(line);
    for (const SymbolSetEntry& entry : symbol_set_table) {
        if (word == entry.option_name) {
            s.symbol_set_escape = std::string(entry.escape);
            return OptionOutcome::applied;
        }
    }
    if (word.empty() || word[0] != '/') return OptionOutcome::applied;
    const char letter = word.size() > 1 ? upper(word[1]) : '\0';
    switch (letter) {
        case '?':
            return OptionOutcome::usage_wanted;
        case 'B':
            s.break_on_text = 1;
            s.break_text = quoted_text(word);
            return OptionOutcome::applied;
        case 'C':
            return apply_c_word(word, s);
        case 'D':
            return apply_d_word(word, s);
        case 'F':
            s.output_to_file = 1;
            return OptionOutcome::applied;
        case 'H':
            return apply_number_word(word, false, s.first_line);
        case 'I':
            return apply_number_word(word, true, s.first_page);
        case 'L':
            s.landscape = 1;
            s.portrait = 0;
            return OptionOutcome::applied;
        case 'N':
            return apply_n_word(word, s);
        case 'P':
            return apply_p_word(word, s);
        case 'R':
            s.reset_printer = 1;
            return OptionOutcome::applied;
        case 'S':
            s.lpi_8 = 1;
            return OptionOutcome::applied;
        case 'T':
            return apply_number_word(word, false, s.last_line);
        case 'W':
            return apply_w_word(word, s);
        default:
            return OptionOutcome::rejected;
    }
}

}  // namespace jetlist
