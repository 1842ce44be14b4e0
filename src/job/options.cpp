#include "job/options.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>

#include "pcl/symbol_sets.h"
#include "platform/ascii.h"
#include "runtime/utf8.h"

namespace jetlist {

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kPdfWord = "/PDF";
// Switches whose word is matched whole, so that the letter that begins them keeps its own
// words (/TOTAL and /TOC are no /T number).
struct WholeWordSwitch {
    std::string_view word;
    bool JobSettings::*field;
};
constexpr WholeWordSwitch kWholeWordSwitches[] = {
    {"/GB", &JobSettings::greenbar},
    {"/TOTAL", &JobSettings::total_pages},
    {"/TOC", &JobSettings::contents},
};
constexpr std::size_t kLongestUtf8 = 4;  // bytes of one UTF-8 character

using platform::ascii_upper;
using platform::equal_ignoring_case;
using platform::is_ascii_digit;

// The characters from the third on must all be digits (none is 0); a value beyond 32 bits
// is no number.
std::optional<int32_t> digits_value(std::string_view word) {
    int64_t value = 0;
    for (char c : word.substr(2)) {
        if (!is_ascii_digit(c)) return std::nullopt;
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
    for (; i < word.size() && is_ascii_digit(word[i]); ++i) {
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

// /cpip, /cpipq, /cpipi and /cpitest; false for any other word.
bool apply_proportional_word(std::string_view rest, JobSettings& settings) {
    if (equal_ignoring_case(rest, "cpip")) {
        settings.pitch = Pitch::proportional;
    } else if (equal_ignoring_case(rest, "cpipq")) {
        settings.pitch = Pitch::proportional;
        settings.print_quality = PrintQuality::letter;
        settings.no_line_numbers = true;
    } else if (equal_ignoring_case(rest, "cpipi")) {
        settings.pitch = Pitch::proportional;
        settings.italic = true;
        settings.no_line_numbers = true;
    } else if (equal_ignoring_case(rest, "cpitest")) {
        settings.pitch = Pitch::test_layout;
        settings.italic = false;
        settings.no_line_numbers = false;
    } else {
        return false;
    }
    return true;
}

// The length of a text cut to kTextLimit bytes: a UTF-8 character that the limit would split
// goes whole.
std::size_t limited_length(std::string_view text) {
    if (text.size() <= kTextLimit) return text.size();
    for (std::size_t start = kTextLimit; start > 0 && kTextLimit - start < kLongestUtf8;) {
        --start;
        const runtime::DecodedCharacter c = runtime::decode_character(text.substr(start));
        if (c.status == runtime::DecodedCharacter::Status::complete &&
            start + c.length > kTextLimit) {
            return start;
        }
        if (!runtime::is_continuation(static_cast<unsigned char>(text[start]))) break;
    }
    return kTextLimit;
}

// The text of /B, /C, /K and /O: the word from its third character on, or, when that is a
// double quote, what stands between it and the closing one; a quote that is not closed
// takes the rest of the word ("/O\"out.pdf" names out.pdf).
std::string_view unquoted_text(std::string_view word) {
    std::string_view text = word.size() > 2 ? word.substr(2) : std::string_view();
    if (!text.empty() && text.front() == kQuote) {
        text.remove_prefix(1);
        if (text.ends_with(kQuote)) text.remove_suffix(1);
    }
    return text;
}

// The text of /B and /C, cut to kTextLimit bytes.
std::string quoted_text(std::string_view word) {
    const std::string_view text = unquoted_text(word);
    return std::string(text.substr(0, limited_length(text)));
}

// /K turns emphasis on; /K"name" (or /Kname) also names the language of every file.
OptionOutcome apply_k_word(std::string_view word, JobSettings& settings) {
    settings.emphasis = true;
    const std::string_view language = unquoted_text(word);
    if (language.empty()) {
        settings.emphasis_language.reset();
    } else {
        settings.emphasis_language = std::string(language);
    }
    return OptionOutcome::applied;
}

// The /C words: the colour cartridge, a pitch, or else a comment.
OptionOutcome apply_c_word(std::string_view word, JobSettings& settings) {
    const std::string_view rest = word.substr(1);
    if (rest == "color" || rest == "COLOR") {
        settings.color_cartridge = true;
    } else if (rest == "cpi10" || rest == "CPI10") {
        settings.pitch = Pitch::cpi_10;
    } else if (equal_ignoring_case(rest, "cpi12")) {
        settings.pitch = Pitch::cpi_12;
    } else if (equal_ignoring_case(rest, "cpi16")) {
        settings.pitch = Pitch::cpi_16_5;
    } else if (equal_ignoring_case(rest, "cpi20")) {
        settings.pitch = Pitch::cpi_20;
    } else if (!apply_proportional_word(rest, settings)) {
        settings.comment_text = quoted_text(word);
    }
    return OptionOutcome::applied;
}

OptionOutcome apply_d_word(std::string_view word, JobSettings& settings) {
    switch (word.size()) {
        case 2:
            settings.double_space = true;
            return OptionOutcome::applied;
        case 3:
            if (ascii_upper(word[2]) != 'U') break;
            settings.manual_duplex = true;
            return OptionOutcome::applied;
        case 4:
            // The third character is not looked at: /DXI is printer duplex as well.
            if (ascii_upper(word[3]) != 'I') break;
            settings.printer_duplex = true;
            return OptionOutcome::applied;
        case 5:
            if (ascii_upper(word[2]) != 'A' || ascii_upper(word[3]) != 'R' ||
                ascii_upper(word[4]) != 'K')
                break;
            settings.bold = true;
            return OptionOutcome::applied;
        default:
            break;
    }
    return OptionOutcome::rejected;
}

OptionOutcome apply_n_word(std::string_view word, JobSettings& settings) {
    if (word.size() == 2) {
        settings.no_line_numbers = true;
        return OptionOutcome::applied;
    }
    if (word.size() == 3 && ascii_upper(word[2]) == 'O') {
        settings.pitch = Pitch::cpi_12_then_16_5;
        return OptionOutcome::applied;
    }
    return OptionOutcome::rejected;
}

OptionOutcome apply_p_word(std::string_view word, JobSettings& settings) {
    // Matched whole: any other word whose third letter is D stays a malformed /P word.
    if (equal_ignoring_case(word, kPdfWord)) {
        settings.page_language = PageLanguage::pdf;
        settings.page_language_chosen = true;
        return OptionOutcome::applied;
    }
    const char paper = word.size() > 2 ? ascii_upper(word[2]) : '\0';
    if (paper == 'L') {
        settings.paper = Paper::legal;
    } else if (paper == 'A') {
        settings.paper = Paper::a4;
    } else {
        return OptionOutcome::usage_malformed;
    }
    settings.paper_chosen = true;
    return OptionOutcome::applied;
}

// What the digit of a word like /M2 or /U1 picks.
template <typename Field>
struct DigitChoice {
    char digit;
    Field value;
};

// A word of a letter and one digit sets the field to the value its digit picks; any other
// digit, or more than one, rejects it.
template <typename Field>
OptionOutcome apply_digit_word(std::string_view word,
                               std::initializer_list<DigitChoice<Field>> choices, Field& field) {
    if (word.size() != 3) return OptionOutcome::rejected;
    for (const DigitChoice<Field>& choice : choices) {
        if (word[2] == choice.digit) {
            field = choice.value;
            return OptionOutcome::applied;
        }
    }
    return OptionOutcome::rejected;
}

// /M1 (one listing page per sheet), /M2 (two side by side) and /M4 (four, two by two).
OptionOutcome apply_m_word(std::string_view word, JobSettings& settings) {
    return apply_digit_word<PagesPerSheet>(
        word, {{'1', PagesPerSheet::one}, {'2', PagesPerSheet::two}, {'4', PagesPerSheet::four}},
        settings.pages_per_sheet);
}

// /H, /I and /T: H and T take no 0.
template <typename Field>
OptionOutcome apply_number_word(std::string_view word, bool zero_allowed, Field& field) {
    const std::optional<int32_t> value = digits_value(word);
    if (!value || (*value == 0 && !zero_allowed)) return OptionOutcome::rejected;
    field = *value;
    return OptionOutcome::applied;
}

// /E: the distance between tab stops, 0 to kWidestTabDistance.
OptionOutcome apply_e_word(std::string_view word, JobSettings& settings) {
    const std::optional<int32_t> value = digits_value(word);
    if (!value || *value > kWidestTabDistance) return OptionOutcome::rejected;
    settings.tab_distance = *value;
    return OptionOutcome::applied;
}

// /U0, /U1 and /U2: how the files' bytes are read and sent.
OptionOutcome apply_u_word(std::string_view word, JobSettings& settings) {
    return apply_digit_word<TextEncoding>(
        word,
        {{'0', TextEncoding::eight_bit}, {'1', TextEncoding::utf8}, {'2', TextEncoding::unicode}},
        settings.text_encoding);
}

OptionOutcome apply_w_word(std::string_view word, JobSettings& settings) {
    const std::optional<int32_t> value = port_value(word);
    if (!value || *value < 1 || *value > 3) return OptionOutcome::rejected;
    settings.port_chosen = true;
    settings.port_number = *value;
    settings.output_file.reset();
    return OptionOutcome::applied;
}

// /O<file>, /O"file name" and /O-: the job goes to the file (or standard output) in place
// of whatever /F or /Wx chose before; a word with no name rejects. The name is not cut: a
// path may be longer than a header's text.
OptionOutcome apply_o_word(std::string_view word, JobSettings& settings) {
    const std::string_view name = unquoted_text(word);
    if (name.empty()) return OptionOutcome::rejected;
    settings.output_file = std::string(name);
    settings.output_to_file = false;
    settings.port_chosen = false;
    settings.port_number = 0;
    return OptionOutcome::applied;
}

// /GB, /TOTAL and /TOC, matched whole as /PDF is; false for any other word (another /G word
// rejects, another /T word is a number).
bool apply_whole_word_switch(std::string_view word, JobSettings& settings) {
    for (const WholeWordSwitch& row : kWholeWordSwitches) {
        if (!equal_ignoring_case(word, row.word)) continue;
        settings.*row.field = true;
        return true;
    }
    return false;
}

// A symbol-set word, matched whole; false for any other word.
bool apply_symbol_set_word(std::string_view word, JobSettings& settings) {
    const printer::SymbolSet* row = printer::symbol_set_for_word(word);
    if (row == nullptr) return false;
    settings.symbol_set_escape = std::string(row->escape);
    settings.symbol_set_charset = row->charset;
    return true;
}

// /B, /F, /L, /R, /S and /X, whose rest (apart from the text of /B) is not looked at; false
// for any other letter.
bool apply_switch_word(char letter, std::string_view word, JobSettings& settings) {
    switch (letter) {
        case 'B':
            settings.break_text = quoted_text(word);
            return true;
        case 'F':
            settings.output_to_file = true;
            settings.output_file.reset();
            return true;
        case 'L':
            settings.orientation = Orientation::landscape;
            return true;
        case 'R':
            settings.reset_printer = true;
            return true;
        case 'S':
            settings.lpi_8 = true;
            return true;
        case 'X':
            settings.send_controls = true;
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string_view option_word(std::string_view word) {
    if (!word.empty() && word.back() == '\n') word.remove_suffix(1);
    return word;
}

OptionOutcome parse_option(std::string_view line, JobSettings& settings) {
    const std::string_view word = option_word(line);
    if (apply_symbol_set_word(word, settings)) return OptionOutcome::applied;
    if (word.empty() || word[0] != '/') return OptionOutcome::applied;
    const char letter = word.size() > 1 ? ascii_upper(word[1]) : '\0';
    if (apply_switch_word(letter, word, settings)) return OptionOutcome::applied;
    if (apply_whole_word_switch(word, settings)) return OptionOutcome::applied;
    switch (letter) {
        case '?':
            return OptionOutcome::usage_wanted;
        case 'C':
            return apply_c_word(word, settings);
        case 'D':
            return apply_d_word(word, settings);
        case 'E':
            return apply_e_word(word, settings);
        case 'H':
            return apply_number_word(word, false, settings.first_line);
        case 'I':
            return apply_number_word(word, true, settings.first_page);
        case 'M':
            return apply_m_word(word, settings);
        case 'N':
            return apply_n_word(word, settings);
        case 'K':
            return apply_k_word(word, settings);
        case 'O':
            return apply_o_word(word, settings);
        case 'P':
            return apply_p_word(word, settings);
        case 'T':
            return apply_number_word(word, false, settings.last_line);
        case 'U':
            return apply_u_word(word, settings);
        case 'W':
            return apply_w_word(word, settings);
        default:
            return OptionOutcome::rejected;
    }
}

}  // namespace jetlist
