// Listings that lose nothing and that the text cannot command, end to end: every line, line
// numbers of five digits and more inside the page, headers that keep their page number,
// break texts, and control bytes in caret form.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::crlf;
using testing::header;
using testing::numbered;

using testing::BinaryResult;
using testing::run_binary;
using testing::TempDir;

constexpr std::string_view kSetup = testing::kPortraitSetup;
constexpr std::string_view kReset = testing::kPrinterReset;
constexpr int kBodyLines = 57;  // body lines of a default page

// The printer's bytes of a run over one file in a fresh directory.
std::string printed(const std::vector<std::string>& words, const std::string& name,
                    const std::string& text) {
    TempDir dir;
    dir.write(name, text);
    std::vector<std::string> all = words;
    all.push_back(name);
    const BinaryResult result = run_binary(dir.path(), all);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    return dir.read("prn.out");
}

TEST(ListingMends, AFileOfTwelveThousandLinesIsPrintedWhole) {
    std::string text;
    for (int i = 1; i <= 12000; ++i) text += "line " + std::to_string(i) + "\n";
    std::string expected(kSetup);
    for (int i = 1; i <= 12000; ++i) {
        if (i % kBodyLines == 1) {
            if (i > 1) expected += "\f";
            expected += header("t.txt", 1 + i / kBodyLines);
        }
        expected += numbered(i, "line " + std::to_string(i) + "\n");
    }
    expected += "\f" + std::string(kReset);
    EXPECT_EQ(printed({}, "t.txt", text), crlf(expected));
    // /T still ends the listing.
    EXPECT_EQ(printed({"/T2"}, "t.txt", text),
              crlf(std::string(kSetup) + header("t.txt", 1) + numbered(1, "line 1\n") +
                   numbered(2, "line 2\n") + "\f" + std::string(kReset)));
}

TEST(ListingMends, FiveDigitNumbersKeepTheirPiecesInsideAHalf) {
    // Two-up: a half prints 80 columns; a four-digit prefix is 11 of them, a five-digit one
    // 12, so its pieces are a character shorter.
    std::string text;
    for (int i = 1; i <= 10000; ++i) text += i < 9999 ? "\n" : std::string(150, 'x') + "\n";
    const std::string expected =
        "\x1b&l1O\x1b(s16.5H\x1b&a79M" + header("t.txt", 1) +
        numbered(9999, std::string(69, 'x') + "\n") + " 9999+     " + std::string(69, 'x') + "\n" +
        " 9999+     " + std::string(12, 'x') + "\n" + numbered(10000, std::string(68, 'x') + "\n") +
        " 10000+     " + std::string(68, 'x') + "\n" + " 10000+     " + std::string(14, 'x') +
        "\n\f" + std::string(kReset);
    EXPECT_EQ(printed({"/M2", "/H9999"}, "t.txt", text), crlf(expected));
}

TEST(ListingMends, SevenDigitNumbersKeepTheirPiecesInsideAOneUpPage) {
    // A4 portrait at 10 characters per inch prints 77 columns: 64 characters behind a prefix
    // of 13 columns at most; a seven-digit prefix is 14.
    std::string text(999999, '\n');
    text += std::string(70, 'y') + "\n";
    const std::string expected = "\x1b&l0O\x1b(s10H\x1b&l26A" + header("t.txt", 1) +
                                 numbered(1000000, std::string(63, 'y') + "\n") +
                                 " 1000000+     yyyyyyy\n\f" + std::string(kReset);
    EXPECT_EQ(printed({"/PA", "/CPI10", "/H1000000"}, "t.txt", text), crlf(expected));
}

TEST(ListingMends, AOneUpHeaderThatDoesNotFitIsShortenedAndKeepsItsPageNumber) {
    // Letter portrait at 10 characters per inch: 80 columns.
    const std::string path = "a_rather_long_directory_name/with_a_rather_long_file_name.txt";
    TempDir dir;
    ASSERT_TRUE(std::filesystem::create_directory(dir.path() + "/a_rather_long_directory_name"));
    dir.write(path, "x\n");
    const BinaryResult result = run_binary(dir.path(), {"/CPI10", path});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(
        dir.read("prn.out"),
        crlf(
            "\x1b&l0O\x1b(s10H"
            "        File: ..._long_directory_name/with_a_rather_long_file_name.txt  Page:001\n\n" +
            numbered(1, "x\n") + "\f" + std::string(kReset)));
    // At 16.5 characters per inch the same header fits and keeps every byte.
    const std::string wide = printed({}, "with_a_rather_long_file_name.txt", "x\n");
    EXPECT_EQ(wide, crlf(std::string(kSetup) + header("with_a_rather_long_file_name.txt", 1) +
                         numbered(1, "x\n") + "\f" + std::string(kReset)));
}

TEST(ListingMends, BreakTexts) {
    const struct {
        std::vector<std::string> words;
        std::string text;
        std::string listing;
    } cases[] = {
        // An empty break text breaks nowhere.
        {{"/B"}, "a\nb\n", numbered(1, "a\n") + numbered(2, "b\n")},
        {{"/B\"\""}, "a\nb\n", numbered(1, "a\n") + numbered(2, "b\n")},
        // Found across the cut: the new page begins after the line's last piece.
        {{"/Bxy"},
         std::string(114, 'a') + "xy" + "tail\nnext\n",
         numbered(1, std::string(114, 'a') + "x\n") + "   1+     ytail\n\f" + header("t.txt", 2) +
             numbered(2, "next\n")},
        // Found in the first piece: the rest of the line stays on the page.
        {{"/Bfirst"},
         "first" + std::string(120, 'b') + "\nnext\n",
         numbered(1, "first" + std::string(110, 'b') + "\n") + "   1+     bbbbbbbbbb\n\f" +
             header("t.txt", 2) + numbered(2, "next\n")},
        // The break text is looked for in the text as it prints.
        {{"/B^["},
         "a\x1b"
         "b\nc\n",
         numbered(1, "a^[b\n") + "\f" + header("t.txt", 2) + numbered(2, "c\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        EXPECT_EQ(printed(c.words, "t.txt", c.text), crlf(std::string(kSetup) + header("t.txt", 1) +
                                                          c.listing + "\f" + std::string(kReset)));
    }
}

// Text that would command a printer: a reset, shift out, a way out to PJL, a colour and a NUL.
constexpr char kHostileBytes[] =
    "a\x1b"
    "Eb\x0e"
    "c\x1b%-12345Xd\x1b[1;31mred\x1b[0m e\0f\n";
const std::string kHostile(kHostileBytes, sizeof kHostileBytes - 1);

TEST(ListingMends, ControlBytesInTheTextShowInCaretFormAndColoursAreDropped) {
    EXPECT_EQ(printed({}, "t.txt", kHostile),
              crlf(std::string(kSetup) + header("t.txt", 1) +
                   numbered(1, "a^[Eb^Nc^[%-12345Xdred e^@f\n") + "\f" + std::string(kReset)));
    // Under UTF-8 too, and a colour that its line leaves open shows.
    EXPECT_EQ(
        printed({"/U1"}, "t.txt", "caf\xc3\xa9\x1b[31mx\x1b[1;\ny\n"),
        crlf(std::string(kSetup) + "\x1b(0N" + header("t.txt", 1) + numbered(1, "caf\xe9x^[[1;\n") +
             numbered(2, "y\n") + "\f" + std::string(kReset)));
    // /X sends them as they are.
    EXPECT_EQ(printed({"/X"}, "t.txt", kHostile),
              crlf(std::string(kSetup) + header("t.txt", 1) + numbered(1, kHostile) + "\f" +
                   std::string(kReset)));
}

TEST(ListingMends, TheCutKeepsACaretFormWhole) {
    const std::string full(114, 'x');  // a column short of a full piece
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::string text;
        std::string lines;
    } cases[] = {
        {"a NUL", {}, full + '\0' + "tail\n", numbered(1, full + "\n") + "   1+     ^@tail\n"},
        {"an ESC converted from UTF-8",
         {"/U1"},
         "\xc3\xa9" + full.substr(1) + "\x1b" + "tail\n",
         numbered(1, "\xe9" + full.substr(1) + "\n") + "   1+     ^[tail\n"},
        // A caret of the text is a character like any other.
        {"a caret of the text",
         {},
         full + "^@tail\n",
         numbered(1, full + "^\n") + "   1+     @tail\n"},
    };
    for (const auto& c : cases) {
        const std::string set = c.words.empty() ? "" : "\x1b(0N";
        EXPECT_EQ(printed(c.words, "t.txt", c.text),
                  crlf(std::string(kSetup) + set + header("t.txt", 1) + c.lines + "\f" +
                       std::string(kReset)))
            << c.name;
    }
}

TEST(ListingMends, ControlBytesInAFileNameShowInCaretFormInTheHeader) {
    const std::string name = std::string(
        "n\x1b"
        "E\x0e\x1b[31m\f\n.txt");
    for (const std::vector<std::string>& words : {std::vector<std::string>{}, {"/X"}}) {
        EXPECT_EQ(printed(words, name, "x\n"),
                  crlf(std::string(kSetup) + header("n^[E^N^[[31m^L^J.txt", 1) +
                       numbered(1, "x\n") + "\f" + std::string(kReset)));
    }
}

}  // namespace
}  // namespace jetlist
