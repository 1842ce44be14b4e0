#include "pdf/pdf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_bytes.h"

namespace jetlist::printer {
namespace {

// A document takes every character as it is: what a file's bytes become, in UTF-8 on a grid
// of cells, with the encoding the file was found in and the symbol-set word of the run.
TEST(PdfText, EveryEncodingBecomesUtf8InCells) {
    using enum TextEncoding;
    const std::string text = "caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x82\xac \xe4\xb8\xad";
    const struct {
        TextEncoding encoding;
        std::vector<std::string_view> words;
        std::string bytes;
        std::string converted;
    } cases[] = {
        // UTF-8 stays, in any set; a stray byte is "?".
        {utf8, {}, text + " \xff", text + " ?"},
        {utf8, {"/German"}, text, text},
        {unicode, {"/PC-8"}, text, text},
        // 8-bit text in Windows Latin 1 without a word, else in the word's set: PC-8 box
        // drawing as boxes, Latin 1, an ISO 646 set's own letters.
        {eight_bit,
         {},
         "caf\xe9 \x80 \x93q\x94",
         "caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cq\xe2\x80\x9d"},
        {eight_bit, {"/PC-8"}, "\xc4\xb3\x82", "\xe2\x94\x80\xe2\x94\x82\xc3\xa9"},
        {eight_bit, {"/ECMA-94"}, "caf\xe9", "caf\xc3\xa9"},
        {eight_bit, {"/German"}, "}~", "\xc3\xbc\xc3\x9f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words) + " " + ::testing::PrintToString(c.bytes));
        FileText file_text = open_pdf_text(c.encoding, testing::settings_with(c.words));
        EXPECT_EQ(file_text.encoding, c.encoding);
        EXPECT_EQ(file_text.unit, ColumnUnit::cell);
        EXPECT_FALSE(file_text.to_printer);
        EXPECT_EQ(convert_text(file_text, c.bytes), c.converted);
        // A header shows the name as the UTF-8 it is, not read in the file's set.
        EXPECT_EQ(header_text(file_text, "\xc3\xa9t\xc3\xa9.txt"), "\xc3\xa9t\xc3\xa9.txt");
    }
}

}  // namespace
}  // namespace jetlist::printer
