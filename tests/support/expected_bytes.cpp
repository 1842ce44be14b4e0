/*
 * Builds the text that tests compare with the program's output: page headers, numbered listing
 * lines, a Latin 1 sample and the usage screen. The header and line helpers end their lines with a
 * bare LF, so a test that expects a file's or printer's bytes passes the joined text through crlf
 * once, at the end. The usage texts have been through it already. The last function turns option
 * words into job settings with the program's own parser.
 */
#include "support/expected_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "console/build_stamp.h"
#include "job/options.h"

namespace jetlist::testing {

// A CR already in the text is not looked for, so "\r\n" becomes "\r\r\n" and applying this twice
// doubles the CRs.
std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The page number is padded to three digits, so page 7 gives "Page:007". The second LF makes the
// blank line below the header.
std::string header(std::string_view path, int page, std::string_view stamp) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", page);
    return "        File: " + std::string(path) + "  " + std::string(stamp) + "  Page:" + number +
           "\n\n";
}

std::string counted_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// The count goes in front of the two LFs that end the plain header, hence size() - 2: page 2 of 5
// ends "Page:002 of 005" and then the blank line. If header ever ends differently, this offset
// must change with it.
std::string counted_header(std::string_view path, int page, int total) {
    char count[16];
    std::snprintf(count, sizeof count, " of %03d", total);
    std::string line = header(path, page);
    return line.insert(line.size() - 2, count);
}

// The space flag keeps a blank before the number even when it fills the width: 1 gives "   1" and
// 1000 gives " 1000", each followed by six spaces. No line end is added; the text brings its own.
std::string numbered(int line, std::string_view text) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "% 4d      ", line);
    return prefix + std::string(text);
}

// Both ends are included, and a first beyond last gives an empty string.
std::string source_lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

std::string printed_lines(int first, int last) {
    std::string printed;
    for (int i = first; i <= last; ++i) printed += numbered(i, "line " + std::to_string(i) + "\n");
    return printed;
}

std::string accented_sample_in_latin1() {
    return numbered(1,
                    "Pr\xedlis zlutouck\xfd kun \xfapel d\xe1"
                    "belsk\xe9 \xf3"
                    "dy.\n") +
           numbered(2,
                    "N\xe3o h\xe1 a\xe7\xf5"
                    "es \xe0 m\xe3o; p\xf5"
                    "e-se \xe0s tr\xeas.\n") +
           numbered(3,
                    "Zaz\xf3lc gesla jazn; L\xf3"
                    "dz\n") +
           numbered(4, "Privet \"mir\" logos 5 EUR ?? ????\n");
}

// Each line starts with its LF instead of ending with one, so the text stops without a line end
// and the second part opens with its own.
std::string usage_before_pause() {
    return crlf(
        "\n   jetlist (options) file1 ... file9 (options)..."
        "\n    where file1 ... file9 may contain wild cards "
        "\n    The /R option sends a reset to the printer before printing"
        "\n    The /F option causes the output to be sent to the file testPRN "
        "\n    The /Hxx option starts the printing with line xx "
        "\n    The /Txx option ends the printing with line xx "
        "\n    The /Ixx option sets the initial page number to xx"
        "\n    The /N option stops the printing of line numbers"
        "\n    The /COLOR option selects the color cartridge when the"
        "\n         black cartridge is empty or gone"
        "\n    The /CPIxx option selects the number of characters per inch"
        "\n         where xx is 10, 12 , 16 , or 20"
        "\n         /cpip selects a proportional font about 14 cpi"
        "\n         /cpipq selects the proportional font with letter quality print"
        "\n         /cpipi selects the proportional font with italic mode print"
        "\n         /cpipq and /cpipi turns off the headers and the line numbers");
}

// The date and time come from the console code at run time, so the expected text holds no fixed
// build stamp.
std::string usage_after_pause() {
    return crlf(
        "\n    The /S option puts the printer in 8 lpi mode"
        "\n    The /S option with /CPI20 puts the printer in 12 lpi mode"
        "\n         and reduces the font height to 6 point mode"
        "\n    The /L option puts the printer in landscape mode"
        "\n    The /D option adds an extra linefeed for double space mode"
        "\n    The /DU option prints the odd pages and then the even pages"
        "\n        The user will need reload the odd pages after the prompt"
        "\n    The /DUI option sets the printers duplex option"
        "\n    The /DARK option sets the printers bold option for darker print"
        "\n    The /PA option sets the paper size to A4 (210x297 mm)"
        "\n    The /PL option sets the paper size to legal (8.5x14 in)"
        "\n    The /Wx option sets the destination printer LPT 1,2, or 3"
        "\n         /W1 or /W2 or /W3 - the default is the default printer"
        "\n    The /C option adds a name or comment to the header on page 1"
        "\n      for example:  /C\"Pat Quillon\" or /c\"windows IS a virus!\""
        "\n    The /B option issues new page after a user specified string is found"
        "\n      for example:  /b\"page break\" or /b\"new page\""
        "\n    /En sets tab stops, /U0 /U1 /U2 8-bit, UTF-8 or Unicode text, - is stdin"
        "\n version 1.05 compiled on " +
        console::build_date() + " at " + console::build_time());
}

// Words are applied in order to one settings object. A refused word fails the test by name, but
// the loop goes on and the settings are still returned.
JobSettings settings_with(const std::vector<std::string_view>& words) {
    JobSettings settings;
    for (std::string_view word : words) {
        EXPECT_EQ(parse_option(word, settings), OptionOutcome::applied) << word;
    }
    return settings;
}

}  // namespace jetlist::testing
