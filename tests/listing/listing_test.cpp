#include "listing/listing.h"

#include <gtest/gtest.h>

#include <string>

#include "job/options.h"
#include "listing/sheet_layout.h"
#include "support/expected_bytes.h"
#include "support/memory_listing.h"

namespace jetlist::printer {
namespace {

using testing::crlf;
using testing::header;
using testing::numbered;

constexpr std::string_view kStamp = testing::kFixedStamp;

// The settings of a listing and the geometry it is cut to.
struct Layout {
    JobSettings settings;
    PageGeometry geometry;
};

testing::ListedBytes list(const Layout& layout, const std::string& source_bytes,
                          std::string_view path = "demo.txt") {
    const testing::ListedBytes listed =
        testing::list_in_memory({layout.settings, layout.geometry, path}, source_bytes);
    EXPECT_TRUE(listed.source_left_open);
    EXPECT_TRUE(listed.streams_closed);
    return listed;
}

// The page is as wide as the settings' printable width, or for a wider line as a line with
// a four-digit number and its prefix, a column wider than kPrefixColumns.
Layout settings_for(const std::vector<std::string_view>& words, int32_t chars = 115,
                    int32_t lines = 59) {
    const JobSettings settings = testing::settings_with(words);
    return {settings,
            {chars, lines,
             std::max(page_geometry(settings).printable_columns, chars + kPrefixColumns + 1)}};
}

TEST(Listing, WorkedExample) {
    const std::string source = "alpha\n" + std::string(120, 'x') + "\n\n";
    const testing::ListedBytes printed = list(settings_for({}), source);
    EXPECT_EQ(printed.printer,
              crlf(header("demo.txt", 1) + "   1      alpha\n" + "   2      " +
                   std::string(115, 'x') + "\n" + "   2+     xxxxx\n" + "   3      \n" + "\f"));
    EXPECT_EQ(printed.standard_output, "\r\nNow printing file demo.txt");
    EXPECT_TRUE(printed.read);
}

std::string short_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "l" + std::to_string(i) + "\n";
    return text;
}

TEST(Listing, PagesBreakByLineCount) {
    std::string expected = header("demo.txt", 1);
    for (int i = 1; i <= 57; ++i) expected += numbered(i, "l" + std::to_string(i) + "\n");
    expected += "\f" + header("demo.txt", 2);
    for (int i = 58; i <= 114; ++i) expected += numbered(i, "l" + std::to_string(i) + "\n");
    expected += "\f" + header("demo.txt", 3);
    for (int i = 115; i <= 200; ++i) {
        if (i == 172) expected += "\f" + header("demo.txt", 4);
        expected += numbered(i, "l" + std::to_string(i) + "\n");
    }
    expected += "\f";
    EXPECT_EQ(list(settings_for({}), short_lines(200)).printer, crlf(expected));
}

TEST(Listing, DoubleSpacingFillsAPageWithEmptyLines) {
    // 59 lines a page: 29 printed lines and 28 empty ones; the 30th begins page 2.
    std::string expected = header("demo.txt", 1);
    for (int i = 1; i <= 29; ++i) {
        expected += numbered(i, "l" + std::to_string(i) + "\n");
        if (i < 29) expected += "\n";
    }
    expected += "\f" + header("demo.txt", 2) + numbered(30, "l30\n") + "\n\f";
    EXPECT_EQ(list(settings_for({"/D"}), short_lines(30)).printer, crlf(expected));
}

TEST(Listing, BreakTextBeginsANewPageWithThePlainHeader) {
    const std::string source = "one\nbreak here\nthree\n";
    EXPECT_EQ(list(settings_for({"/Bbreak"}), source).printer,
              crlf(header("demo.txt", 1) + numbered(1, "one\n") + numbered(2, "break here\n") +
                   "\f" + header("demo.txt", 2) + numbered(3, "three\n") + "\f"));
    // In letter-quality mode the other pages carry the blank header.
    EXPECT_EQ(list(settings_for({"/cpipq", "/Bbreak"}), source).printer,
              crlf("\n\n          one\n          break here\n\f" + header("demo.txt", 2) +
                   "          three\n\f"));
    // With double spacing the new page starts with an empty line.
    EXPECT_EQ(
        list(settings_for({"/D", "/Ba"}), "a\n").printer,
        crlf(header("demo.txt", 1) + numbered(1, "a\n") + "\f" + header("demo.txt", 2) + "\n\f"));
}

TEST(Listing, CommentOnlyInTheFirstHeaderAndPageNumbers) {
    Layout settings = settings_for({"/C\"Monthly report\"", "/I0"}, 115, 4);
    EXPECT_EQ(list(settings, "a\nb\nc\n").printer,
              crlf("        File: demo.txt  " + std::string(kStamp) +
                   "   Monthly report  Page:000\n\n" + numbered(1, "a\n") + numbered(2, "b\n") +
                   "\f" + header("demo.txt", 1) + numbered(3, "c\n") + "\f"));
    settings = settings_for({"/C", "/I999"});
    EXPECT_EQ(list(settings, "").printer,
              crlf("        File: demo.txt  " + std::string(kStamp) + "     Page:999\n\n\f"));
    settings = settings_for({"/I1000"});
    EXPECT_EQ(list(settings, "").printer, crlf(header("demo.txt", 1000) + "\f"));
}

TEST(Listing, LineRangeAndWideLineNumbers) {
    EXPECT_EQ(list(settings_for({"/H2", "/T3"}), "a\nb\nc\nd\n").printer,
              crlf(header("demo.txt", 1) + numbered(2, "b\n") + numbered(3, "c\n") + "\f"));
    EXPECT_EQ(list(settings_for({"/H5"}), "a\nb\n").printer, crlf(header("demo.txt", 1) + "\f"));
    // Every piece of a cut line carries its source line's number, before the range too.
    EXPECT_EQ(list(settings_for({"/H2", "/T3"}, 4), "abcdefgh\nz\nwxyz12\nq\n").printer,
              crlf(header("demo.txt", 1) + numbered(2, "z\n") + numbered(3, "wxyz\n") +
                   "   3+     12\n\f"));
    Layout wide = settings_for({"/H9999", "/T10000"}, 115, 1000);
    EXPECT_EQ(list(wide, short_lines(10001)).printer,
              crlf(header("demo.txt", 1) + " 9999      l9999\n" + " 10000      l10000\n\f"));
}

TEST(Listing, CutLines) {
    // Exactly one or two line widths: the cut ends the line, no empty continuation follows.
    EXPECT_EQ(list(settings_for({}, 4), "abcd\n").printer,
              crlf(header("demo.txt", 1) + numbered(1, "abcd\n") + "\f"));
    EXPECT_EQ(list(settings_for({}, 4), "abcdefgh\nx\n").printer,
              crlf(header("demo.txt", 1) + numbered(1, "abcd\n") + "   1+     efgh\n" +
                   numbered(2, "x\n") + "\f"));
    // One less: one piece ending with its own line end.
    EXPECT_EQ(list(settings_for({}, 4), "abc\n").printer,
              crlf(header("demo.txt", 1) + numbered(1, "abc\n") + "\f"));
    EXPECT_EQ(list(settings_for({"/N"}, 4), "abcdefg\n").printer,
              crlf(header("demo.txt", 1) + "          abcd\n    +     efg\n\f"));
}

TEST(Listing, LastLineWithoutLineEndIsPrintedAndEnded) {
    EXPECT_EQ(list(settings_for({}, 4), "ab\ncd").printer,
              crlf(header("demo.txt", 1) + numbered(1, "ab\n") + numbered(2, "cd\n") + "\f"));
    // A last piece exactly as wide as the line is ended by the cut; nothing follows it.
    EXPECT_EQ(list(settings_for({}, 4), "abcdefgh").printer,
              crlf(header("demo.txt", 1) + numbered(1, "abcd\n") + "   1+     efgh\n\f"));
    EXPECT_EQ(list(settings_for({}, 4), "abcdef").printer,
              crlf(header("demo.txt", 1) + numbered(1, "abcd\n") + "   1+     ef\n\f"));
}

TEST(Listing, ControlBytesShowInCaretFormUnlessTheyGoAsTheyAre) {
    // With /E0 a TAB goes as it is; a NUL, ESC and Ctrl-Z inside the text show.
    const std::string source(
        "a\tb\x1b"
        "c\0d\x1a"
        "e\n",
        10);
    EXPECT_EQ(list(settings_for({"/E0"}), source).printer,
              crlf(header("demo.txt", 1) + numbered(1, "a\tb^[c^@d^Ze\n") + "\f"));
    EXPECT_EQ(list(settings_for({"/E0", "/X"}), source).printer,
              crlf(header("demo.txt", 1) + numbered(1, source) + "\f"));
}

TEST(Listing, APageBegunByAFormFeedHoldsAsManyLinesAsAFullPage) {
    // Five lines a page: a header and three body lines.
    EXPECT_EQ(list(settings_for({}, 115, 5), "a\fb\nc\nd\ne\n").printer,
              crlf(header("demo.txt", 1) + numbered(1, "a\n") + "\f" + header("demo.txt", 2) +
                   "   1+     b\n" + numbered(2, "c\n") + numbered(3, "d\n") + "\f" +
                   header("demo.txt", 3) + numbered(4, "e\n") + "\f"));
    // A page begun by the break text has no body line: a form feed right after begins none.
    EXPECT_EQ(list(settings_for({"/Bx"}), "x\n\fy\n").printer,
              crlf(header("demo.txt", 1) + numbered(1, "x\n") + "\f" + header("demo.txt", 2) +
                   numbered(2, "y\n") + "\f"));
}

TEST(Listing, AVeryLongUtf8LineIsConvertedAndCutAcrossItsReads) {
    // 200,001 bytes in one line; the reads cut characters in two.
    std::string line = "a";
    for (int i = 0; i < 100000; ++i) line += "\xc3\xa9";
    const std::string printed = list(settings_for({"/U1"}, 300), line + "\n").printer;
    std::string expected = "\x1b(0N" + header("demo.txt", 1);
    const std::string converted = "a" + std::string(100000, '\xe9');
    int page = 1;
    int body_lines = 0;
    for (std::size_t at = 0; at < converted.size(); at += 300) {
        if (body_lines++ == 57) {
            expected += "\f" + header("demo.txt", ++page);
            body_lines = 1;
        }
        expected += (at == 0 ? "   1      " : "   1+     ") + converted.substr(at, 300) + "\n";
    }
    expected += "\f";
    EXPECT_TRUE(printed == crlf(expected)) << "the listing differs";
}

TEST(Listing, AReadErrorEndsTheFileAsAtItsEnd) {
    const Layout layout = settings_for({});
    const testing::ListedBytes listed = testing::list_in_memory(
        {.settings = layout.settings, .geometry = layout.geometry, .fail_reads = true}, "a\n");
    EXPECT_FALSE(listed.read);
    EXPECT_TRUE(listed.streams_closed);
    EXPECT_EQ(listed.printer, crlf(header("demo.txt", 1) + "\f"));
}

}  // namespace
}  // namespace jetlist::printer
