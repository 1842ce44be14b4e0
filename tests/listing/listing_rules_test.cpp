// The listing's rules case by case, in process: TABs, UTF-8 and symbol sets, form feeds,
// ranges and wide numbers, Ctrl-Z, headers, break texts and control bytes. Each row is one
// file listed with the geometry its option words give, as a run lists it between the job's
// set-up and its reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "listing/page_geometry.h"
#include "support/expected_bytes.h"
#include "support/memory_listing.h"

namespace jetlist::printer {
namespace {

using testing::crlf;
using testing::header;
using testing::numbered;

constexpr std::size_t kWidth = 115;  // the default line width
constexpr int kBodyLines = 57;       // body lines of a default page
const std::string kLatin1 = "\x1b(0N";

struct Row {
    std::vector<std::string> words;
    std::string text;
    std::string listing;  // before CR LF
    std::string path = "t.txt";
};

void check_rows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.words) + " " +
                     ::testing::PrintToString(row.text.substr(0, 60)));
        const JobSettings settings = testing::settings_with({row.words.begin(), row.words.end()});
        const testing::ListedBytes listed =
            testing::list_in_memory({settings, page_geometry(settings), row.path}, row.text);
        EXPECT_TRUE(listed.read);
        EXPECT_TRUE(listed.streams_closed);
        const std::string expected = crlf(row.listing);
        EXPECT_EQ(listed.printer.size(), expected.size());
        const auto differ = std::mismatch(expected.begin(), expected.end(), listed.printer.begin(),
                                          listed.printer.end());
        EXPECT_TRUE(differ.first == expected.end())
            << "first difference at byte " << differ.first - expected.begin() << ": "
            << ::testing::PrintToString(listed.printer.substr(
                   static_cast<std::size_t>(differ.second - listed.printer.begin()), 60));
    }
}

std::string page_one(std::string_view body) {
    return header("t.txt", 1) + std::string(body);
}

TEST(ListingRules, TabsExpandToStopsCountedFromTheLineStart) {
    check_rows({
        {{},
         "\tx\nab\tc\n",
         page_one(numbered(1, "        x\n") + numbered(2, "ab      c\n")) + "\f"},
        {{"/E4"},
         "\tx\nab\tc\tde\n",
         page_one(numbered(1, "    x\n") + numbered(2, "ab  c   de\n")) + "\f"},
        {{"/E0"}, "\tx\n", page_one(numbered(1, "\tx\n")) + "\f"},
        // The blanks of a TAB count toward the cut; the continuation goes on counting.
        {{},
         std::string(110, 'a') + "\tbcdef\n",
         page_one(numbered(1, std::string(110, 'a') + "  bcd\n") + "   1+     ef\n") + "\f"},
        {{"/E8"},
         std::string(kWidth, 'a') + "\tb\n",
         page_one(numbered(1, std::string(kWidth, 'a') + "\n") + "   1+          b\n") + "\f"},
    });
}

TEST(ListingRules, Utf8IsConvertedIntoTheSymbolSet) {
    const std::string cafe = "caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x82\xac\n";
    check_rows({
        // Found by its start: Latin 1 is selected before the header, accents and quotes
        // printed in it, the euro sign spelled out.
        {{}, cafe, kLatin1 + page_one(numbered(1, "caf\xe9 \"q\" EUR\n")) + "\f"},
        {{"/U1"}, cafe, kLatin1 + page_one(numbered(1, "caf\xe9 \"q\" EUR\n")) + "\f"},
        // An invalid byte prints as "?".
        {{"/U1"},
         "a\xff"
         "b\xc3\n",
         kLatin1 + page_one(numbered(1, "a?b?\n")) + "\f"},
        // One invalid byte and the file is 8-bit: its bytes go as they are.
        {{}, "caf\xe9 \xc3\xa9\n", page_one(numbered(1, "caf\xe9 \xc3\xa9\n")) + "\f"},
        {{"/U0"}, cafe, page_one(numbered(1, cafe)) + "\f"},
        // One column per character: 115 letters with accents fill the line.
        {{},
         std::string(kWidth + 1, 'a') + "\xc3\xa9\n",
         kLatin1 + page_one(numbered(1, std::string(kWidth, 'a') + "\n") + "   1+     a\xe9\n") +
             "\f"},
        // /U2: Unicode with UTF-8 text parsing, the text as it is, cut by characters.
        {{"/U2"},
         std::string(kWidth, 'a') + "\xc3\xa9\xe2\x82\xac\n",
         "\x1b(18N\x1b&t83P" +
             page_one(numbered(1, std::string(kWidth, 'a') + "\n") +
                      "   1+     \xc3\xa9\xe2\x82\xac\n") +
             "\f"},
    });
}

TEST(ListingRules, Utf8InTheSetOfTheSymbolSetWord) {
    // The set-up selects the set; the text is converted into it. é lacks its accent where
    // the set has no é.
    const std::string text = "\xc3\xa9\xc3\xbc\xc3\x9f\n";  // é ü ß
    std::vector<Row> rows;
    for (const auto& [word, printed] : std::vector<std::pair<std::string, std::string>>{
             {"/PC-8", "\x82\x81\xe1"},
             {"/PC 850", "\x82\x81\xe1"},
             {"/ECMA-94", "\xe9\xfc\xdf"},
             {"/German", "e}~"},
             {"/ANSI ACSII", "euss"},
         }) {
        rows.push_back({{"/U1", word}, text, page_one(numbered(1, printed + "\n")) + "\f"});
    }
    check_rows(rows);
}

// Czech, Portuguese, Polish and a line of other scripts, found to be UTF-8 by their start.
// A letter the set lacks prints without its accents, one column as any letter; what has no
// letter form prints as "?".
TEST(ListingRules, LettersTheSetLacksPrintWithoutTheirAccents) {
    const std::string text(testing::kAccentedSample);
    const std::string mixed_printed = "Privet \"mir\" logos 5 EUR ?? ????\n";
    check_rows({
        {{}, text, kLatin1 + page_one(testing::accented_sample_in_latin1()) + "\f"},
        {{"/U1"},
         std::string(kWidth - 1, 'a') + "\xc5\xa1\xc4\x9b\n",
         kLatin1 + page_one(numbered(1, std::string(kWidth - 1, 'a') + "s\n") + "   1+     e\n") +
             "\f"},
        // Under PC-8 the set's own letters differ; the plain ones do not.
        {{"/PC-8"},
         text,
         page_one(numbered(1,
                           "Pr\xa1lis zlutoucky kun \xa3pel d\xa0"
                           "belsk\x82 \xa2"
                           "dy.\n") +
                  numbered(2, "Nao h\xa0 a\x87oes \x85 mao; poe-se \x85s tr\x88s.\n") +
                  numbered(3,
                           "Zaz\xa2lc gesla jazn; L\xa2"
                           "dz\n") +
                  numbered(4, mixed_printed)) +
             "\f"},
    });
}

TEST(ListingRules, FormFeedsBeginPages) {
    check_rows({
        // Alone on a line: no body line, the next line opens page 2.
        {{},
         "a\n\f\nb\n",
         page_one(numbered(1, "a\n")) + "\f" + header("t.txt", 2) + numbered(3, "b\n") + "\f"},
        // Inside a line: the rest follows on the new page as a continuation.
        {{},
         "a\fb\n",
         page_one(numbered(1, "a\n")) + "\f" + header("t.txt", 2) + "   1+     b\n" + "\f"},
        // Twice in a row: one new page.
        {{},
         "a\n\f\f\nb\f\n\fc\n",
         page_one(numbered(1, "a\n")) + "\f" + header("t.txt", 2) + numbered(3, "b\n") + "\f" +
             header("t.txt", 3) + numbered(4, "c\n") + "\f"},
        // At the top of a page, and at the end of the file: no empty page.
        {{}, "\fa\n\f", page_one(numbered(1, "a\n")) + "\f"},
        // A form feed takes no column.
        {{},
         std::string(kWidth, 'a') + "\f\n",
         page_one(numbered(1, std::string(kWidth, 'a') + "\n")) + "\f"},
    });
}

// Twelve thousand lines, each on its page: every line prints.
Row twelve_thousand_lines() {
    Row row{{}, "", ""};
    for (int i = 1; i <= 12000; ++i) {
        row.text += "line " + std::to_string(i) + "\n";
        if (i % kBodyLines == 1) {
            if (i > 1) row.listing += "\f";
            row.listing += header("t.txt", 1 + i / kBodyLines);
        }
        row.listing += numbered(i, "line " + std::to_string(i) + "\n");
    }
    row.listing += "\f";
    return row;
}

TEST(ListingRules, RangesCountSourceLinesAndWidthsCutNoEmptyLine) {
    const std::string long_line = std::string(3 * kWidth + 5, 'x') + "\n";
    const Row every_line = twelve_thousand_lines();
    check_rows({
        {{"/H2", "/T3"},
         long_line + "two\n" + long_line + "four\n",
         page_one(numbered(2, "two\n") + numbered(3, std::string(kWidth, 'x') + "\n") +
                  "   3+     " + std::string(kWidth, 'x') + "\n" + "   3+     " +
                  std::string(kWidth, 'x') + "\n" + "   3+     xxxxx\n") +
             "\f"},
        {{},
         std::string(kWidth, 'y') + "\n" + std::string(2 * kWidth, 'z') + "\n",
         page_one(numbered(1, std::string(kWidth, 'y') + "\n") +
                  numbered(2, std::string(kWidth, 'z') + "\n") + "   2+     " +
                  std::string(kWidth, 'z') + "\n") +
             "\f"},
        every_line,
        // /T still ends the listing.
        {{"/T2"},
         every_line.text,
         page_one(numbered(1, "line 1\n") + numbered(2, "line 2\n")) + "\f"},
    });
}

TEST(ListingRules, WideLineNumbersKeepTheirPiecesInsideThePageOrHalf) {
    // Two-up (the set-up sets the margin): a half prints 80 columns; a four-digit prefix is 11 of
    // them, a five-digit one 12, so its pieces are a character shorter.
    std::string two_up;
    for (int i = 1; i <= 10000; ++i) two_up += i < 9999 ? "\n" : std::string(150, 'x') + "\n";
    // A4 portrait at 10 characters per inch prints 77 columns: 64 characters behind a prefix
    // of 13 columns at most; a seven-digit prefix is 14.
    const std::string one_up = std::string(999999, '\n') + std::string(70, 'y') + "\n";
    check_rows({
        {{"/M2", "/H9999"},
         two_up,
         page_one(numbered(9999, std::string(69, 'x') + "\n") + " 9999+     " +
                  std::string(69, 'x') + "\n" + " 9999+     " + std::string(12, 'x') + "\n" +
                  numbered(10000, std::string(68, 'x') + "\n") + " 10000+     " +
                  std::string(68, 'x') + "\n" + " 10000+     " + std::string(14, 'x') + "\n") +
             "\f"},
        {{"/PA", "/CPI10", "/H1000000"},
         one_up,
         page_one(numbered(1000000, std::string(63, 'y') + "\n") + " 1000000+     yyyyyyy\n") +
             "\f"},
    });
}

TEST(ListingRules, CtrlZEndsTheTextOnlyAsTheLastByte) {
    check_rows({
        {{},
         "a\x1a"
         "b\nc\n",
         page_one(numbered(1, "a^Zb\n") + numbered(2, "c\n")) + "\f"},
        {{}, "a\nb\n\x1a", page_one(numbered(1, "a\n") + numbered(2, "b\n")) + "\f"},
    });
}

TEST(ListingRules, HeadersKeepTheirPageNumberAndShowControlBytesInCaretForm) {
    const std::string long_name = "a_rather_long_directory_name/with_a_rather_long_file_name.txt";
    const std::string control_name =
        "n\x1b"
        "E\x0e\x1b[31m\f\n.txt";
    const std::string shown_name = header("n^[E^N^[[31m^L^J.txt", 1) + numbered(1, "x\n") + "\f";
    check_rows({
        // Letter portrait at 10 characters per inch: 80 columns.
        {{"/CPI10"},
         "x\n",
         "        File: ..._long_directory_name/with_a_rather_long_file_name.txt  Page:001\n\n" +
             numbered(1, "x\n") + "\f",
         long_name},
        // At 16.5 characters per inch the same header fits and keeps every byte.
        {{},
         "x\n",
         header("with_a_rather_long_file_name.txt", 1) + numbered(1, "x\n") + "\f",
         "with_a_rather_long_file_name.txt"},
        {{}, "x\n", shown_name, control_name},
        {{"/X"}, "x\n", shown_name, control_name},
    });
}

TEST(ListingRules, BreakTexts) {
    const auto broken = [](const std::string& listing) { return page_one(listing) + "\f"; };
    check_rows({
        // An empty break text breaks nowhere.
        {{"/B"}, "a\nb\n", broken(numbered(1, "a\n") + numbered(2, "b\n"))},
        {{"/B\"\""}, "a\nb\n", broken(numbered(1, "a\n") + numbered(2, "b\n"))},
        // Found across the cut: the new page begins after the line's last piece.
        {{"/Bxy"},
         std::string(114, 'a') + "xy" + "tail\nnext\n",
         broken(numbered(1, std::string(114, 'a') + "x\n") + "   1+     ytail\n\f" +
                header("t.txt", 2) + numbered(2, "next\n"))},
        // Found in the first piece: the rest of the line stays on the page.
        {{"/Bfirst"},
         "first" + std::string(120, 'b') + "\nnext\n",
         broken(numbered(1, "first" + std::string(110, 'b') + "\n") + "   1+     bbbbbbbbbb\n\f" +
                header("t.txt", 2) + numbered(2, "next\n"))},
        // The break text is looked for in the text as it prints.
        {{"/B^["},
         "a\x1b"
         "b\nc\n",
         broken(numbered(1, "a^[b\n") + "\f" + header("t.txt", 2) + numbered(2, "c\n"))},
    });
}

// Text that would command a printer: a reset, shift out, a way out to PJL, a colour and a NUL.
constexpr char kHostileBytes[] =
    "a\x1b"
    "Eb\x0e"
    "c\x1b%-12345Xd\x1b[1;31mred\x1b[0m e\0f\n";
const std::string kHostile(kHostileBytes, sizeof kHostileBytes - 1);

TEST(ListingRules, ControlBytesInTheTextShowInCaretFormAndColoursAreDropped) {
    const std::string full(114, 'x');  // a column short of a full piece
    check_rows({
        {{}, kHostile, page_one(numbered(1, "a^[Eb^Nc^[%-12345Xdred e^@f\n")) + "\f"},
        // Under UTF-8 too, and a colour that its line leaves open shows.
        {{"/U1"},
         "caf\xc3\xa9\x1b[31mx\x1b[1;\ny\n",
         kLatin1 + page_one(numbered(1, "caf\xe9x^[[1;\n") + numbered(2, "y\n")) + "\f"},
        // /X sends them as they are.
        {{"/X"}, kHostile, page_one(numbered(1, kHostile)) + "\f"},
        // The cut keeps a caret form whole: a NUL, an ESC converted from UTF-8.
        {{},
         full + '\0' + "tail\n",
         page_one(numbered(1, full + "\n") + "   1+     ^@tail\n") + "\f"},
        {{"/U1"},
         "\xc3\xa9" + full.substr(1) + "\x1b" + "tail\n",
         kLatin1 + page_one(numbered(1, "\xe9" + full.substr(1) + "\n") + "   1+     ^[tail\n") +
             "\f"},
        // A caret of the text is a character like any other.
        {{}, full + "^@tail\n", page_one(numbered(1, full + "^\n") + "   1+     @tail\n") + "\f"},
    });
}

}  // namespace
}  // namespace jetlist::printer
