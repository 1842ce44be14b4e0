/*
 * Checks two conversions row by row: a date and time to a PDF date string, and UTF-8 text to a PDF
 * string that is either literal or hexadecimal UTF-16.
 */
#include "pdf/pdf_strings.h"

#include <gtest/gtest.h>

namespace jetlist::printer {
namespace {

TEST(PdfStrings, DatesBecomePdfDatesWithTheirZone) {
    const struct {
        std::string_view iso;
        std::string_view pdf;
    } cases[] = {
        {"1998-01-05T09:07:03", "D:19980105090703"},
        {"1998-01-05T09:07:03Z", "D:19980105090703Z"},
        {"2026-12-31T23:59:59+01:00", "D:20261231235959+01'00'"},
        {"1970-01-01T00:00:00-05:30", "D:19700101000000-05'30'"},
        // Anything else gives no date.
        {"", ""},
        {"1998-01-05", ""},
        {"1998-01-05 09:07:03", ""},
        {"1998-01-05T09:07:03+0100", ""},
        {"1998-01-05T09:07:03ZZ", ""},
        {"199a-01-05T09:07:03", ""},
    };
    for (const auto& date : cases) EXPECT_EQ(pdf_date(date.iso), date.pdf) << date.iso;
}

// One character outside printable ASCII turns the whole text into hexadecimal, plain letters
// included. In the surrogate row the character is U+1F600: less 0x10000 that leaves 0xF600, whose
// upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
TEST(PdfStrings, TextIsLiteralWhenPrintableAsciiElseUtf16WithAMark) {
    const struct {
        std::string_view text;
        std::string_view pdf;
    } cases[] = {
        {"src/main.c", "(src/main.c)"},
        {"a(b)\\c", "(a\\(b\\)\\\\c)"},
        {"", "()"},
        {"caf\xc3\xa9", "<FEFF00630061006600E9>"},
        {"\xe4\xb8\xad", "<FEFF4E2D>"},
        {"\xf0\x9f\x98\x80", "<FEFFD83DDE00>"},  // outside the basic plane: a surrogate pair
        {"tab\there", "<FEFF00740061006200090068006500720065>"},
        {"caf\xe9", "<FEFF006300610066FFFD>"},  // not UTF-8: U+FFFD
    };
    for (const auto& text : cases) EXPECT_EQ(pdf_text_string(text.text), text.pdf) << text.text;
}

}  // namespace
}  // namespace jetlist::printer
