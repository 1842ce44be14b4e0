#include "listing/text_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/utf8.h"
#include "runtime/utf8_transcoder.h"
#include "support/memory_channel.h"

namespace jetlist::printer {
namespace {

TEST(TextForm, TheStartOfAFileDecidesItsEncodingWhenNoWordDoes) {
    using enum TextEncoding;
    EXPECT_EQ(file_encoding(automatic, "caf\xc3\xa9"), utf8);
    EXPECT_EQ(file_encoding(automatic, "plain ascii"), eight_bit);
    EXPECT_EQ(file_encoding(automatic, "caf\xe9 \xc3\xa9"), eight_bit);
    EXPECT_EQ(file_encoding(eight_bit, "caf\xc3\xa9"), eight_bit);
    EXPECT_EQ(file_encoding(unicode, "x"), unicode);
}

TEST(TextForm, ASourceIsJudgedByItsFirstBytesOnlyWithoutAWord) {
    // UTF-8 in the first 64 KiB, then a byte that is none: the start decides.
    const std::string late_invalid =
        "\xc3\xa9" + std::string(kEncodingSampleSize - 2, 'a') + "\xff";
    const std::string early_invalid = "\xff" + std::string(10, 'a');
    using enum TextEncoding;
    const struct {
        TextEncoding wanted;
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {automatic, "caf\xc3\xa9\n", utf8},      {automatic, late_invalid, utf8},
        {automatic, early_invalid, eight_bit},   {utf8, early_invalid, utf8},
        {eight_bit, "caf\xc3\xa9\n", eight_bit},
    };
    for (const auto& c : cases) {
        runtime::TextStream source = testing::reading_stream(c.bytes);
        EXPECT_EQ(file_encoding(c.wanted, source), c.encoding) << c.bytes.substr(0, 8);
        // The look at its start takes nothing from the source.
        std::string read;
        for (std::string line; source.read_line(line, kEncodingSampleSize * 2); line.clear()) {
            read += line;
        }
        EXPECT_EQ(read, c.bytes);
    }
}

FileText utf8_text(bool to_printer) {
    return {TextEncoding::utf8,
            owned_conversion(runtime::Utf8Transcoder::open(runtime::kUtf8Charset)),
            ColumnUnit::cell, to_printer};
}

TEST(TextForm, HeaderTextsTakeTheTextsConversionOnlyForAPrinter) {
    // An 8-bit file sent as it is: a name in UTF-8 goes to the printer as its bytes.
    FileText bytes{TextEncoding::eight_bit, nullptr, ColumnUnit::byte};
    EXPECT_EQ(convert_text(bytes, "caf\xc3\xa9 \xff"), "caf\xc3\xa9 \xff");
    EXPECT_EQ(header_text(bytes, "caf\xc3\xa9 \xff"), "caf\xc3\xa9 \xff");
    // Converted for a printer, whole: each byte of a character cut at the end is "?".
    FileText to_printer = utf8_text(true);
    EXPECT_EQ(convert_text(to_printer, "\xe4\xb8\xad \xff x\xc3"), "\xe4\xb8\xad ? x?");
    EXPECT_EQ(header_text(to_printer, "a\xe2\x82"), "a??");
    // A document shows the name as the UTF-8 it is, whatever the text's conversion.
    FileText eight_bit_document{TextEncoding::eight_bit, nullptr, ColumnUnit::cell, false};
    EXPECT_EQ(header_text(eight_bit_document, "caf\xc3\xa9 \xff"), "caf\xc3\xa9 ?");
    FileText document = utf8_text(false);
    EXPECT_EQ(header_text(document, "\xd0\xaf.c"), "\xd0\xaf.c");
}

}  // namespace
}  // namespace jetlist::printer
