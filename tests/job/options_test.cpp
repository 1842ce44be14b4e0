#include "job/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace jetlist {
namespace {

// One option word (or several in turn) and what it must leave behind.
struct Case {
    std::vector<std::string_view> words;
    OptionOutcome outcome;
    std::function<void(JobSettings&)> expected;  // applied to the defaults
};

void check(const Case& c) {
    JobSettings settings;
    OptionOutcome outcome = OptionOutcome::applied;
    for (std::string_view word : c.words) outcome = parse_option(word, settings);
    EXPECT_EQ(outcome, c.outcome) << c.words.back();
    JobSettings expected;
    if (c.expected) c.expected(expected);
    const auto fields = [](const JobSettings& s) {
        return std::vector<int64_t>{
            s.output_to_file,  s.port_chosen,    s.port_number,     s.reset_printer,
            s.manual_duplex,   s.printer_duplex, s.pitch_10,        s.pitch_12,
            s.pitch_16_5,      s.pitch_20,       s.proportional,    s.letter_quality,
            s.italic,          s.test_layout,    s.lpi_8,           s.landscape,
            s.portrait,        s.bold,           s.color_cartridge, s.paper_a4,
            s.paper_legal,     s.first_line,     s.last_line,       s.first_page,
            s.no_line_numbers, s.double_space,   s.comment_on,      s.break_on_text};
    };
    EXPECT_EQ(fields(settings), fields(expected)) << c.words.back();
    EXPECT_EQ(settings.symbol_set_escape, expected.symbol_set_escape) << c.words.back();
    EXPECT_EQ(settings.comment_text, expected.comment_text) << c.words.back();
    EXPECT_EQ(settings.break_text, expected.break_text) << c.words.back();
}

constexpr OptionOutcome applied = OptionOutcome::applied;
constexpr OptionOutcome rejected = OptionOutcome::rejected;

TEST(ParseOption, SymbolSetsAreMatchedWholeAndExactly) {
    for (const SymbolSetEntry& entry : symbol_set_table) {
        check({{entry.option_name}, applied, [&](JobSettings& s) {
                   s.symbol_set_escape = std::string(entry.escape);
               }});
    }
    const std::vector<Case> cases = {
        {{"/PC-8\n"}, applied, [](JobSettings& s) { s.symbol_set_escape = "\x1b(10U"; }},
        {{"/United Kindom"}, applied, [](JobSettings& s) { s.symbol_set_escape = "\x1b(1E"; }},
        {{"/German", "/French"}, applied, [](JobSettings& s) { s.symbol_set_escape = "\x1b(1F"; }},
        // Near misses fall to the letter branches.
        {{"/pc-8"}, OptionOutcome::usage_malformed, nullptr},
        {{"/french"}, applied, [](JobSettings& s) { s.output_to_file = 1; }},
        {{"/French "}, applied, [](JobSettings& s) { s.output_to_file = 1; }},
        {{"/spanish"}, applied, [](JobSettings& s) { s.lpi_8 = 1; }},
        {{"/Swedish2"}, applied, [](JobSettings& s) { s.lpi_8 = 1; }},
        {{"/italian"}, rejected, nullptr},
        {{"/HP legal"}, rejected, nullptr},
        {{"/United Kingdom"}, rejected, nullptr},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, LetterBranches) {
    const std::vector<Case> cases = {
        {{"/?"}, OptionOutcome::usage_wanted, nullptr},
        {{"/?anything"}, OptionOutcome::usage_wanted, nullptr},
        {{"/"}, rejected, nullptr},
        {{"/X"}, rejected, nullptr},
        {{"not an option"}, applied, nullptr},
        {{"/D"}, applied, [](JobSettings& s) { s.double_space = 1; }},
        {{"/du"}, applied, [](JobSettings& s) { s.manual_duplex = 1; }},
        {{"/DUI"}, applied, [](JobSettings& s) { s.printer_duplex = 1; }},
        {{"/DXI"}, applied, [](JobSettings& s) { s.printer_duplex = 1; }},
        {{"/dark"}, applied, [](JobSettings& s) { s.bold = 1; }},
        {{"/D1"}, rejected, nullptr},
        {{"/DUX"}, rejected, nullptr},
        {{"/DARKER"}, rejected, nullptr},
        {{"/File"}, applied, [](JobSettings& s) { s.output_to_file = 1; }},
        {{"/Reset"}, applied, [](JobSettings& s) { s.reset_printer = 1; }},
        {{"/R /L"}, applied, [](JobSettings& s) { s.reset_printer = 1; }},
        {{"/Small"}, applied, [](JobSettings& s) { s.lpi_8 = 1; }},
        {{"/Legal"}, applied, [](JobSettings& s) { s.landscape = 1, s.portrait = 0; }},
        {{"/N"}, applied, [](JobSettings& s) { s.no_line_numbers = 1; }},
        {{"/NO"}, applied, [](JobSettings& s) { s.pitch_12 = 1; }},
        {{"/NOX"}, rejected, nullptr},
        {{"/N "}, rejected, nullptr},
        {{"/PL"}, applied, [](JobSettings& s) { s.paper_legal = 1; }},
        {{"/pa4"}, applied, [](JobSettings& s) { s.paper_a4 = 1; }},
        {{"/P"}, OptionOutcome::usage_malformed, nullptr},
        {{"/PC-8 "}, OptionOutcome::usage_malformed, nullptr},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, NumbersAndPorts) {
    const std::vector<Case> cases = {
        {{"/H12"}, applied, [](JobSettings& s) { s.first_line = 12; }},
        {{"/t500"}, applied, [](JobSettings& s) { s.last_line = 500; }},
        {{"/I"}, applied, [](JobSettings& s) { s.first_page = 0; }},
        {{"/I0"}, applied, [](JobSettings& s) { s.first_page = 0; }},
        {{"/I007"}, applied, [](JobSettings& s) { s.first_page = 7; }},
        {{"/T2147483647"}, applied, [](JobSettings& s) { s.last_line = 2147483647; }},
        {{"/H0"}, rejected, nullptr},
        {{"/T0"}, rejected, nullptr},
        {{"/H"}, rejected, nullptr},
        {{"/T"}, rejected, nullptr},
        {{"/H-1"}, rejected, nullptr},
        {{"/H12x"}, rejected, nullptr},
        {{"/H 12"}, rejected, nullptr},
        {{"/T2147483648"}, rejected, nullptr},
        {{"/I99999999999999999999"}, rejected, nullptr},
        {{"/W2"}, applied, [](JobSettings& s) { s.port_chosen = 1, s.port_number = 2; }},
        {{"/W2x"}, applied, [](JobSettings& s) { s.port_chosen = 1, s.port_number = 2; }},
        {{"/W+2"}, applied, [](JobSettings& s) { s.port_chosen = 1, s.port_number = 2; }},
        {{"/W 3"}, applied, [](JobSettings& s) { s.port_chosen = 1, s.port_number = 3; }},
        {{"/W1", "/W3"}, applied, [](JobSettings& s) { s.port_chosen = 1, s.port_number = 3; }},
        {{"/W"}, rejected, nullptr},
        {{"/Wx"}, rejected, nullptr},
        {{"/W0"}, rejected, nullptr},
        {{"/W4"}, rejected, nullptr},
        {{"/W-1"}, rejected, nullptr},
        {{"/W4294967298"}, rejected, nullptr},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, PitchColourAndCommentChain) {
    const std::vector<Case> cases = {
        {{"/color"}, applied, [](JobSettings& s) { s.color_cartridge = 1; }},
        {{"/COLOR"}, applied, [](JobSettings& s) { s.color_cartridge = 1; }},
        {{"/Color"}, applied, [](JobSettings& s) { s.comment_on = 1, s.comment_text = "olor"; }},
        {{"/CPI10"}, applied, [](JobSettings& s) { s.pitch_16_5 = 0, s.pitch_10 = 1; }},
        {{"/cpi10"}, applied, [](JobSettings& s) { s.pitch_16_5 = 0, s.pitch_10 = 1; }},
        {{"/Cpi10"}, applied, [](JobSettings& s) { s.comment_on = 1, s.comment_text = "pi10"; }},
        {{"/cPi12"}, applied, [](JobSettings& s) { s.pitch_16_5 = 0, s.pitch_12 = 1; }},
        {{"/CPI12", "/CPI16"}, applied, [](JobSettings& s) { s.pitch_12 = 1; }},
        {{"/CPI20"}, applied, [](JobSettings& s) { s.pitch_16_5 = 0, s.pitch_20 = 1; }},
        {{"/cpip"}, applied, [](JobSettings& s) { s.pitch_16_5 = 0, s.proportional = 1; }},
        {{"/CPIPQ"},
         applied,
         [](JobSettings& s) {
             s.pitch_16_5 = 0, s.proportional = 1, s.letter_quality = 1, s.no_line_numbers = 1;
         }},
        {{"/cpipi"},
         applied,
         [](JobSettings& s) {
             s.pitch_16_5 = 0, s.proportional = 1, s.italic = 1, s.no_line_numbers = 1;
         }},
        {{"/cpipq", "/cpitest"},
         applied,
         [](JobSettings& s) { s.pitch_16_5 = 0, s.letter_quality = 1, s.test_layout = 1; }},
        {{"/C\"Monthly report\"\n"},
         applied,
         [](JobSettings& s) { s.comment_on = 1, s.comment_text = "Monthly report"; }},
        {{"/CMonthly report"},
         applied,
         [](JobSettings& s) { s.comment_on = 1, s.comment_text = "Monthly report"; }},
        {{"/C\"open"}, applied, [](JobSettings& s) { s.comment_on = 1, s.comment_text = "ope"; }},
        {{"/C"}, applied, [](JobSettings& s) { s.comment_on = 1; }},
        {{"/C\""}, applied, [](JobSettings& s) { s.comment_on = 1; }},
        {{"/B"}, applied, [](JobSettings& s) { s.break_on_text = 1; }},
        {{"/b\"page break\""},
         applied,
         [](JobSettings& s) { s.break_on_text = 1, s.break_text = "page break"; }},
        {{"/L", "/L"}, applied, [](JobSettings& s) { s.landscape = 1, s.portrait = 0; }},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, LongTextsAreCutTo255Characters) {
    const std::string text(300, 'c');
    JobSettings settings;
    EXPECT_EQ(parse_option("/C" + text, settings), applied);
    EXPECT_EQ(settings.comment_text, std::string(255, 'c'));
    EXPECT_EQ(parse_option("/B\"" + text + "\"", settings), applied);
    EXPECT_EQ(settings.break_text, std::string(255, 'c'));
}

}  // namespace
}  // namespace jetlist
