// Listings that lose nothing and that the text cannot command, end to end, a case for each
// rule (tests/listing/listing_rules_test.cpp holds the rules' cases): every line, line numbers
// of five digits inside a half, headers that keep their page number, break texts, and control
// bytes in caret form.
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
}

TEST(ListingMends, ABreakTextFoundAcrossTheCutBreaksAfterTheLinesLastPiece) {
    EXPECT_EQ(printed({"/Bxy"}, "t.txt", std::string(114, 'a') + "xy" + "tail\nnext\n"),
              crlf(std::string(kSetup) + header("t.txt", 1) +
                   numbered(1, std::string(114, 'a') + "x\n") + "   1+     ytail\n\f" +
                   header("t.txt", 2) + numbered(2, "next\n") + "\f" + std::string(kReset)));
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
}

TEST(ListingMends, ControlBytesInAFileNameShowInCaretFormInTheHeader) {
    const std::string name = std::string(
        "n\x1b"
        "E\x0e\x1b[31m\f\n.txt");
    EXPECT_EQ(printed({}, name, "x\n"),
              crlf(std::string(kSetup) + header("n^[E^N^[[31m^L^J.txt", 1) + numbered(1, "x\n") +
                   "\f" + std::string(kReset)));
}

}  // namespace
}  // namespace jetlist
