#include "pcl/pcl_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/page_geometry.h"
#include "pcl/pcl_writer.h"
#include "support/expected_bytes.h"

namespace jetlist::printer {
namespace {

using testing::settings_with;

// What a file's bytes become for the printer, with the encoding the file was found in and
// the symbol-set word of the run.
TEST(PclText, EachEncodingAndSymbolSetConvertsAsThePrinterReadsIt) {
    using enum TextEncoding;
    const std::string cafe = "caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x82\xac";
    const struct {
        TextEncoding encoding;
        std::vector<std::string_view> words;
        std::string bytes;
        std::string converted;
        ColumnUnit unit;
    } cases[] = {
        // Latin 1 without a word; what it lacks transliterated, a stray byte "?".
        {utf8, {}, cafe + " \xff", "caf\xe9 \"q\" EUR ?", ColumnUnit::byte},
        {utf8, {"/ECMA-94"}, "\xc3\xa9\xc3\xbc\xc3\x9f", "\xe9\xfc\xdf", ColumnUnit::byte},
        {utf8, {"/PC-8"}, "\xc3\xa9\xc3\xbc\xc3\x9f", "\x82\x81\xe1", ColumnUnit::byte},
        {utf8, {"/PC 850"}, "\xc3\xa9\xc3\xbc\xc3\x9f", "\x82\x81\xe1", ColumnUnit::byte},
        // é without its accent where the set has no é.
        {utf8, {"/German"}, "\xc3\xa9\xc3\xbc\xc3\x9f", "e}~", ColumnUnit::byte},
        {utf8, {"/ANSI ACSII"}, "\xc3\xa9\xc3\xbc\xc3\x9f", "euss", ColumnUnit::byte},
        {utf8, {"/PC-8"}, "\xc5\xa1\xc4\x9b \xd0\xb6", "se zh", ColumnUnit::byte},
        // 8-bit text goes as it is, whatever the set.
        {eight_bit, {}, "caf\xe9 \xc3\xa9", "caf\xe9 \xc3\xa9", ColumnUnit::byte},
        {eight_bit, {"/PC-8"}, "\xc4\xb3\xff", "\xc4\xb3\xff", ColumnUnit::byte},
        // Unicode: UTF-8 as it is, counted in characters; a stray byte "?".
        {unicode, {}, cafe, cafe, ColumnUnit::character},
        {unicode, {"/PC-8"}, "\xe4\xb8\xad\xff", "\xe4\xb8\xad?", ColumnUnit::character},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words) + " " + ::testing::PrintToString(c.bytes));
        FileText text = open_pcl_text(c.encoding, settings_with(c.words));
        EXPECT_EQ(text.encoding, c.encoding);
        EXPECT_EQ(text.unit, c.unit);
        EXPECT_TRUE(text.to_printer);
        EXPECT_EQ(convert_text(text, c.bytes), c.converted);
        // The header texts take the same conversion.
        EXPECT_EQ(header_text(text, c.bytes), c.converted);
    }
}

TEST(PclText, TheSetUpSelectsTheSetOfTheSymbolSetWord) {
    const struct {
        std::string_view word;
        std::string_view escape;
    } cases[] = {
        {"/PC-8", "\x1b(10U"},  {"/PC 850", "\x1b(12U"},    {"/ECMA-94", "\x1b(0N"},
        {"/German", "\x1b(1G"}, {"/ANSI ACSII", "\x1b(0U"},
    };
    for (const auto& c : cases) {
        const JobSettings settings = settings_with({c.word});
        EXPECT_EQ(setup_sequence(settings, page_geometry(settings)),
                  "\x1b&l0O" + std::string(c.escape) + "\x1b(s16.5H")
            << c.word;
    }
}

}  // namespace
}  // namespace jetlist::printer
