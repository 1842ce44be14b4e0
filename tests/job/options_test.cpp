/*
 * Feeds option words to parse_option and compares both the returned outcome and the complete
 * JobSettings with what each word should produce. Nearly all tests are tables of Case rows run by
 * check, which starts each row from fresh default settings, so rows are independent of each other.
 * Words inside one row share a settings object, which is how a row shows a later word adding to,
 * replacing or clearing an earlier one. Expectations are written as changes to the defaults, so a
 * row also fails when a compared field it does not mention has moved. The last test calls
 * parse_option directly and looks only at the two length-limited texts.
 */
#include "job/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "pcl/symbol_sets.h"

namespace jetlist {
namespace {

// One option word (or several in turn) and what it must leave behind.
struct Case {
    // These are views, so text that is not a literal must outlive the row. The list needs at least
    // one word, because a failure message reads the last one.
    std::vector<std::string_view> words;
    // Compared with the outcome of the last word only; the outcome of an earlier word is
    // overwritten, and that word shows only through the settings.
    OptionOutcome outcome;
    std::function<void(JobSettings&)> expected;  // applied to the defaults
};

void check(const Case& c) {
    JobSettings settings;
    OptionOutcome outcome = OptionOutcome::applied;
    // One settings object goes through all the words in order, so state left by the first word is
    // what the second one meets.
    for (std::string_view word : c.words) outcome = parse_option(word, settings);
    EXPECT_EQ(outcome, c.outcome) << c.words.back();
    JobSettings expected;
    // With no function the settings must equal the defaults. That covers rejected words and also
    // accepted ones that end at the defaults, such as /M2 followed by /M1.
    if (c.expected) c.expected(expected);
    // Whole-object comparison catches side effects on unrelated fields, but a failure prints only
    // the word, not the field that differs.
    EXPECT_TRUE(settings == expected) << c.words.back();
}

// An applied outcome does not imply a change: "not an option" is applied and leaves the defaults.
constexpr OptionOutcome applied = OptionOutcome::applied;
constexpr OptionOutcome rejected = OptionOutcome::rejected;

// The loop covers each row of the table but compares the table with itself, so the written-out
// cases pin real escape bytes and charset names.
TEST(ParseOption, SymbolSetsAreMatchedWholeAndExactly) {
    for (const printer::SymbolSet& row : printer::symbol_sets) {
        check({{row.option_word}, applied, [&](JobSettings& s) {
                   s.symbol_set_escape = std::string(row.escape);
                   s.symbol_set_charset = row.charset;
               }});
    }
    // A trailing newline is ignored, so "/PC-8\n" still matches, while a wrong case or a trailing
    // space does not. A word that misses goes on by its first letter: "/French " acts as /F, and
    // "/Swedish2" acts as /S and sets lpi_8.
    const std::vector<Case> cases = {
        {{"/PC-8\n"},
         applied,
         [](JobSettings& s) {
             s.symbol_set_escape = "\x1b(10U";
             s.symbol_set_charset = "CP437";
         }},
        {{"/United Kindom"},
         applied,
         [](JobSettings& s) {
             // The match is letter for letter on the spelling in this row; /United Kingdom,
             // further down, is rejected.
             s.symbol_set_escape = "\x1b(1E";
             s.symbol_set_charset = "ISO646-GB";
         }},
        {{"/German", "/French"},
         applied,
         [](JobSettings& s) {
             // Both fields come from the second word, so nothing of /German may remain in either
             // one.
             s.symbol_set_escape = "\x1b(1F";
             s.symbol_set_charset = "ISO646-FR";
         }},
        // Near misses fall to the letter branches.
        {{"/pc-8"}, OptionOutcome::usage_malformed, nullptr},
        {{"/french"}, applied, [](JobSettings& s) { s.output_to_file = true; }},
        {{"/French "}, applied, [](JobSettings& s) { s.output_to_file = true; }},
        {{"/spanish"}, applied, [](JobSettings& s) { s.lpi_8 = true; }},
        {{"/Swedish2"}, applied, [](JobSettings& s) { s.lpi_8 = true; }},
        {{"/italian"}, rejected, nullptr},
        {{"/HP legal"}, rejected, nullptr},
        {{"/United Kingdom"}, rejected, nullptr},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, LetterBranches) {
    // Letters are taken in either case, but branches differ in strictness. /X, /F, /R, /S and /L
    // accept trailing text, so "/R /L" is a single word that resets the printer and never reaches
    // landscape. /N, /D and /M need an exact word: "/N " and /M02 are rejected. An unknown /P word
    // is usage_malformed rather than rejected.
    const std::vector<Case> cases = {
        {{"/?"}, OptionOutcome::usage_wanted, nullptr},
        {{"/?anything"}, OptionOutcome::usage_wanted, nullptr},
        {{"/"}, rejected, nullptr},
        {{"/X"}, applied, [](JobSettings& s) { s.send_controls = true; }},
        {{"/xanything"}, applied, [](JobSettings& s) { s.send_controls = true; }},
        {{"not an option"}, applied, nullptr},
        {{"/D"}, applied, [](JobSettings& s) { s.double_space = true; }},
        {{"/du"}, applied, [](JobSettings& s) { s.manual_duplex = true; }},
        {{"/DUI"}, applied, [](JobSettings& s) { s.printer_duplex = true; }},
        {{"/DXI"}, applied, [](JobSettings& s) { s.printer_duplex = true; }},
        {{"/dark"}, applied, [](JobSettings& s) { s.bold = true; }},
        {{"/D1"}, rejected, nullptr},
        {{"/DUX"}, rejected, nullptr},
        {{"/DARKER"}, rejected, nullptr},
        {{"/File"}, applied, [](JobSettings& s) { s.output_to_file = true; }},
        {{"/Reset"}, applied, [](JobSettings& s) { s.reset_printer = true; }},
        {{"/R /L"}, applied, [](JobSettings& s) { s.reset_printer = true; }},
        {{"/Small"}, applied, [](JobSettings& s) { s.lpi_8 = true; }},
        {{"/Legal"}, applied, [](JobSettings& s) { s.orientation = Orientation::landscape; }},
        {{"/N"}, applied, [](JobSettings& s) { s.no_line_numbers = true; }},
        {{"/NO"}, applied, [](JobSettings& s) { s.pitch = Pitch::cpi_12_then_16_5; }},
        {{"/NOX"}, rejected, nullptr},
        {{"/N "}, rejected, nullptr},
        {{"/M2"}, applied, [](JobSettings& s) { s.pages_per_sheet = PagesPerSheet::two; }},
        {{"/m2\n"}, applied, [](JobSettings& s) { s.pages_per_sheet = PagesPerSheet::two; }},
        {{"/M2", "/M1"}, applied, nullptr},
        {{"/m4"}, applied, [](JobSettings& s) { s.pages_per_sheet = PagesPerSheet::four; }},
        {{"/M2", "/M4"}, applied, [](JobSettings& s) { s.pages_per_sheet = PagesPerSheet::four; }},
        {{"/M4", "/M2"}, applied, [](JobSettings& s) { s.pages_per_sheet = PagesPerSheet::two; }},
        {{"/M4", "/M1"}, applied, nullptr},
        {{"/M44"}, rejected, nullptr},
        {{"/M"}, rejected, nullptr},
        {{"/M0"}, rejected, nullptr},
        {{"/M3"}, rejected, nullptr},
        {{"/M02"}, rejected, nullptr},
        {{"/M2 "}, rejected, nullptr},
        {{"/PL"}, applied, [](JobSettings& s) { s.paper = Paper::legal, s.paper_chosen = true; }},
        {{"/pa4"}, applied, [](JobSettings& s) { s.paper = Paper::a4, s.paper_chosen = true; }},
        {{"/P"}, OptionOutcome::usage_malformed, nullptr},
        {{"/PC-8 "}, OptionOutcome::usage_malformed, nullptr},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, NumbersAndPorts) {
    // /H and /T need a whole number from 1 up to 2147483647, the largest 32-bit signed value; one
    // more is rejected. /I also takes 0, and no digits at all means 0. /W is looser about its
    // text, as "/W 3", /W+2 and /W2x all pass, but the port must be 1 to 3. /W4294967298 is 2 to
    // the 32nd plus 2, so a parser that cut it to 32 bits would wrongly see port 2.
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
        {{"/W2"}, applied, [](JobSettings& s) { s.port_chosen = true, s.port_number = 2; }},
        {{"/W2x"}, applied, [](JobSettings& s) { s.port_chosen = true, s.port_number = 2; }},
        {{"/W+2"}, applied, [](JobSettings& s) { s.port_chosen = true, s.port_number = 2; }},
        {{"/W 3"}, applied, [](JobSettings& s) { s.port_chosen = true, s.port_number = 3; }},
        {{"/W1", "/W3"}, applied, [](JobSettings& s) { s.port_chosen = true, s.port_number = 3; }},
        {{"/W"}, rejected, nullptr},
        {{"/Wx"}, rejected, nullptr},
        {{"/W0"}, rejected, nullptr},
        {{"/W4"}, rejected, nullptr},
        {{"/W-1"}, rejected, nullptr},
        {{"/W4294967298"}, rejected, nullptr},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, TabStopsAndTextEncoding) {
    // /E runs from 0 to 300 inclusive, and without digits it gives 0. /U has no such default: it
    // needs exactly one digit from 0 to 2, so /U10 is not read as /U1.
    const std::vector<Case> cases = {
        {{"/E4"}, applied, [](JobSettings& s) { s.tab_distance = 4; }},
        {{"/e0"}, applied, [](JobSettings& s) { s.tab_distance = 0; }},
        {{"/E"}, applied, [](JobSettings& s) { s.tab_distance = 0; }},
        {{"/E300"}, applied, [](JobSettings& s) { s.tab_distance = 300; }},
        {{"/E301"}, rejected, nullptr},
        {{"/E-1"}, rejected, nullptr},
        {{"/E4x"}, rejected, nullptr},
        {{"/U0"}, applied, [](JobSettings& s) { s.text_encoding = TextEncoding::eight_bit; }},
        {{"/u1"}, applied, [](JobSettings& s) { s.text_encoding = TextEncoding::utf8; }},
        {{"/U2"}, applied, [](JobSettings& s) { s.text_encoding = TextEncoding::unicode; }},
        {{"/U"}, rejected, nullptr},
        {{"/U3"}, rejected, nullptr},
        {{"/U10"}, rejected, nullptr},
        {{"/U1 "}, rejected, nullptr},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, PitchColourAndCommentChain) {
    // Letter case decides between the keyword and a comment: /color and /COLOR choose the
    // cartridge, while /Color is /C with the text "olor". Likewise /cPi12 sets the pitch but
    // /Cpi10 is the comment "pi10". In texts, the enclosing quotes and a trailing newline are not
    // kept.
    const std::vector<Case> cases = {
        {{"/color"}, applied, [](JobSettings& s) { s.color_cartridge = true; }},
        {{"/COLOR"}, applied, [](JobSettings& s) { s.color_cartridge = true; }},
        {{"/Color"}, applied, [](JobSettings& s) { s.comment_text = "olor"; }},
        {{"/CPI10"}, applied, [](JobSettings& s) { s.pitch = Pitch::cpi_10; }},
        {{"/cpi10"}, applied, [](JobSettings& s) { s.pitch = Pitch::cpi_10; }},
        {{"/Cpi10"}, applied, [](JobSettings& s) { s.comment_text = "pi10"; }},
        {{"/cPi12"}, applied, [](JobSettings& s) { s.pitch = Pitch::cpi_12; }},
        {{"/CPI12", "/CPI16"}, applied, [](JobSettings& s) { s.pitch = Pitch::cpi_16_5; }},
        {{"/CPI20"}, applied, [](JobSettings& s) { s.pitch = Pitch::cpi_20; }},
        {{"/cpip"}, applied, [](JobSettings& s) { s.pitch = Pitch::proportional; }},
        {{"/CPIPQ"},
         applied,
         [](JobSettings& s) {
             // The added Q also turns line numbers off, which /cpip alone does not do.
             s.pitch = Pitch::proportional, s.print_quality = PrintQuality::letter,
             s.no_line_numbers = true;
         }},
        {{"/cpipi"},
         applied,
         [](JobSettings& s) {
             s.pitch = Pitch::proportional, s.italic = true, s.no_line_numbers = true;
         }},
        {{"/cpipq", "/cpitest"},
         applied,
         [](JobSettings& s) {
             // no_line_numbers is absent here on purpose: /cpipq set it, and /cpitest must put it
             // back to its default while the letter quality stays.
             s.pitch = Pitch::test_layout, s.print_quality = PrintQuality::letter;
         }},
        {{"/C\"Monthly report\"\n"},
         applied,
         [](JobSettings& s) { s.comment_text = "Monthly report"; }},
        {{"/CMonthly report"}, applied, [](JobSettings& s) { s.comment_text = "Monthly report"; }},
        // A quote that is not closed takes the rest of the word.
        {{"/C\"open"}, applied, [](JobSettings& s) { s.comment_text = "open"; }},
        {{"/C"}, applied, [](JobSettings& s) { s.comment_text = ""; }},
        {{"/C\""}, applied, [](JobSettings& s) { s.comment_text = ""; }},
        {{"/B"}, applied, [](JobSettings& s) { s.break_text = ""; }},
        {{"/b\"page break\""}, applied, [](JobSettings& s) { s.break_text = "page break"; }},
        {{"/L", "/L"}, applied, [](JobSettings& s) { s.orientation = Orientation::landscape; }},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, PageLanguageIsTheWholeWordPdf) {
    const auto pdf = [](JobSettings& s) {
        s.page_language = PageLanguage::pdf;
        // The flag is expected together with the language, so setting only page_language would
        // fail these rows.
        s.page_language_chosen = true;
    };
    const std::vector<Case> cases = {
        {{"/PDF"}, applied, pdf},
        {{"/pdf"}, applied, pdf},
        {{"/Pdf\n"}, applied, pdf},
        {{"/PDF", "/PL"},
         applied,
         [&](JobSettings& s) {
             // /PL is added on top of the earlier choice; picking a paper must not undo the page
             // language.
             pdf(s);
             s.paper = Paper::legal;
             s.paper_chosen = true;
         }},
        // Any other word whose third letter is D stays a malformed /P word.
        {{"/PDFx"}, OptionOutcome::usage_malformed, nullptr},
        {{"/PDF "}, OptionOutcome::usage_malformed, nullptr},
        {{"/PD"}, OptionOutcome::usage_malformed, nullptr},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, GreenbarIsTheWholeWordGb) {
    const auto greenbar = [](JobSettings& s) { s.greenbar = true; };
    // The bare letter, an extra letter and a trailing space are all rejected, so there is no loose
    // /G branch to fall back on; only a trailing newline is tolerated.
    const std::vector<Case> cases = {
        {{"/GB"}, applied, greenbar},
        {{"/gb\n"}, applied, greenbar},
        {{"/GB", "/D"}, applied, [&](JobSettings& s) { greenbar(s), s.double_space = true; }},
        {{"/G"}, rejected, nullptr},
        {{"/GBX"}, rejected, nullptr},
        {{"/GB "}, rejected, nullptr},
        // A symbol-set word that begins with G is still that set.
        {{"/German"},
         applied,
         [](JobSettings& s) {
             // Symbol sets have to be tried before the letter branches, or /German would be
             // rejected like /GBX.
             s.symbol_set_escape = "\x1b(1G";
             s.symbol_set_charset = "ISO646-DE";
         }},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, EmphasisWithOrWithoutALanguage) {
    const auto on = [](JobSettings& s) { s.emphasis = true; };
    const auto language = [](std::string name) {
        // The name is captured by value because the returned function runs after this parameter is
        // gone.
        return [name](JobSettings& s) {
            s.emphasis = true;
            s.emphasis_language = name;
        };
    };
    // The last row expects the same settings as a plain /K, so the second word must clear the
    // stored language, not merely leave emphasis on.
    const std::vector<Case> cases = {
        {{"/K"}, applied, on},
        {{"/k\n"}, applied, on},
        {{"/K\"c\""}, applied, language("c")},
        {{"/Kpython"}, applied, language("python")},
        {{"/K\"c\"", "/K"}, applied, on},  // the later word names no language
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, OutputFileAndTheLaterDestinationWordWins) {
    const auto file = [](std::string name) {
        // Only output_file differs from the defaults, so after /W2 or /F this also demands that
        // the port fields and output_to_file have been reset.
        return [name](JobSettings& s) { s.output_file = name; };
    };
    const auto test_file = [](JobSettings& s) { s.output_to_file = true; };
    const auto port_2 = [](JobSettings& s) { s.port_chosen = true, s.port_number = 2; };
    // Not cut like the texts of /B and /C.
    const std::string long_name(300, 'p');
    // Kept in a named string because the row stores only a view; a temporary built inside the
    // table would be gone before check reads it.
    const std::string long_word = "/O" + long_name;
    // /O clears what /F and /Wx set, and either of those clears the file name. /F and /Wx do not
    // clear each other, so /Oout.pcl, /F, /W2 ends with both set. In /F, /Oout.pcl, /W2 the
    // test-file flag was already cleared by /O and must not return. An empty name is rejected,
    // quoted or not.
    const std::vector<Case> cases = {
        {{"/Oout.pcl"}, applied, file("out.pcl")},
        {{"/oout.pcl\n"}, applied, file("out.pcl")},
        {{"/O\"my job.pcl\""}, applied, file("my job.pcl")},
        {{"/Omy job.pcl"}, applied, file("my job.pcl")},
        {{"/O-"}, applied, file("-")},
        {{"/O\"-\""}, applied, file("-")},
        {{"/O\"out.pdf"}, applied, file("out.pdf")},  // a quote that is not closed
        {{"/O\"my job.pcl\n"}, applied, file("my job.pcl")},
        // A name is a path as it stands: no printer name, command or address is looked at.
        {{"/OPRN"}, applied, file("PRN")},
        {{"/O|lp"}, applied, file("|lp")},
        {{"/Osocket://host"}, applied, file("socket://host")},
        {{long_word}, applied, file(long_name)},
        {{"/O"}, rejected, nullptr},
        {{"/O\"\""}, rejected, nullptr},
        {{"/O\""}, rejected, nullptr},
        {{"/O\n"}, rejected, nullptr},
        {{"/Oa", "/Ob"}, applied, file("b")},
        // /F, /Wx and /O choose where the job goes: the later one wins.
        {{"/F", "/Oout.pcl"}, applied, file("out.pcl")},
        {{"/Oout.pcl", "/F"}, applied, test_file},
        {{"/W2", "/Oout.pcl"}, applied, file("out.pcl")},
        {{"/Oout.pcl", "/W2"}, applied, port_2},
        {{"/F", "/Oout.pcl", "/W2"}, applied, port_2},
        {{"/W2", "/O-", "/F"}, applied, test_file},
        // /F still wins over /Wx whatever their order.
        {{"/Oout.pcl", "/F", "/W2"}, applied, [&](JobSettings& s) { test_file(s), port_2(s); }},
        // A rejected /O leaves the earlier choice.
        {{"/W2", "/O"}, rejected, port_2},
        {{"/DU", "/Oout.pcl"},
         applied,
         [&](JobSettings& s) { s.manual_duplex = true, s.output_file = "out.pcl"; }},
    };
    for (const Case& c : cases) check(c);
}

TEST(ParseOption, LongTextsAreCutTo255Characters) {
    const std::string text(300, 'c');
    // One object serves all the calls below, so each call must replace the text left by the one
    // before it.
    JobSettings settings;
    EXPECT_EQ(parse_option("/C" + text, settings), applied);
    EXPECT_EQ(settings.comment_text, std::string(255, 'c'));
    // The quotes do not count towards the limit: 255 characters of the text itself remain.
    EXPECT_EQ(parse_option("/B\"" + text + "\"", settings), applied);
    EXPECT_EQ(settings.break_text, std::string(255, 'c'));
    // The cut never splits a UTF-8 character: one that the 255th byte would split goes whole.
    const std::string accented = std::string(254, 'c') + "\xc3\xa9" + "xyz";
    EXPECT_EQ(parse_option("/C" + accented, settings), applied);
    // The two-byte character would fill bytes 255 and 256. Cutting at 255 would keep half of it,
    // so the text ends at 254 bytes.
    EXPECT_EQ(settings.comment_text, std::string(254, 'c'));
    EXPECT_EQ(parse_option("/B" + std::string(252, 'c') + "\xe2\x82\xac" + "xyz", settings),
              applied);
    // Here 252 bytes plus a three-byte character make exactly 255, so the character stays whole
    // and only "xyz" is dropped.
    EXPECT_EQ(settings.break_text, std::string(252, 'c') + "\xe2\x82\xac");
    // Bytes that are no UTF-8 are cut where they stand.
    EXPECT_EQ(parse_option("/B" + std::string(254, 'c') + "\xa9\xa9", settings), applied);
    // The input has 256 bytes ending in two continuation bytes with no lead byte. There is no
    // character to protect, so the plain cut at 255 keeps the first of them.
    EXPECT_EQ(settings.break_text, std::string(254, 'c') + "\xa9");
}

}  // namespace
}  // namespace jetlist
