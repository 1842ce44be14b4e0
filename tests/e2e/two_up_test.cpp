// Two listing pages side by side on each landscape sheet (/M2), end to end.
#include <gtest/gtest.h>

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
using testing::printed_lines;
using testing::source_lines;

using testing::BinaryResult;
using testing::run_binary;
using testing::TempDir;

constexpr std::string_view kReset = testing::kPrinterReset;

// The default two-up sheet: 69 characters per half, the right half at column 82, the left
// half's right margin at column 79, 42 body lines per half.
constexpr std::string_view kSetup = "\x1b&l1O\x1b(s16.5H\x1b&a79M";
const std::string kToRight =
    "\x1b"
    "9\x1b&a82L\x1b&a161M\x1b&a0R\x1b&a82C";
const std::string kEndOfSheet = "\x1b&a0L\x1b&a79M\x1b&a0C";

TEST(TwoUpEndToEnd, PagesGoLeftThenRightAndAnOddLastPageLeavesTheRightHalfEmpty) {
    TempDir dir;
    dir.write("a.txt", source_lines(1, 100));
    // The orientation word does not matter: the sheet is landscape.
    const BinaryResult result = run_binary(dir.path(), {"/M2", "a.txt"});
    EXPECT_EQ(result.status, 0);
    const std::string expected = std::string(kSetup) + header("a.txt", 1) + printed_lines(1, 42) +
                                 kToRight + header("a.txt", 2) + printed_lines(43, 84) +
                                 kEndOfSheet + "\f" + header("a.txt", 3) + printed_lines(85, 100) +
                                 "\f" + std::string(kReset);
    EXPECT_EQ(dir.read("prn.out"), crlf(expected));
    EXPECT_EQ(result.standard_error, " source characters per line 69, source lines per page 42 ");
}

TEST(TwoUpEndToEnd, HalfWidthCutsShortHeadersAndEveryFileOnANewSheet) {
    TempDir dir;
    dir.write("two.txt", source_lines(1, 60));  // two pages: the right half ends the file
    const std::string long_line = std::string(37, 'a') + std::string(37, 'b') +
                                  std::string(37, 'c') + std::string(37, 'd') + "ee";
    dir.write("long.txt", long_line + "\n");
    const BinaryResult result = run_binary(dir.path(), {"/M2", "/CPI10", "two.txt", "long.txt"});
    EXPECT_EQ(result.status, 0);
    // At 10 characters per inch a half holds 37 characters; a 47-column header has no room
    // for the timestamp.
    const std::string to_right =
        "\x1b"
        "9\x1b&a50L\x1b&a97M\x1b&a0R\x1b&a50C";
    const std::string end_of_sheet = "\x1b&a0L\x1b&a47M\x1b&a0C";
    const std::string expected =
        "\x1b&l1O\x1b(s10H\x1b&a47M"
        "        File: two.txt  Page:001\n\n" +
        printed_lines(1, 42) + to_right + "        File: two.txt  Page:002\n\n" +
        printed_lines(43, 60) + end_of_sheet + "\f" + "        File: long.txt  Page:001\n\n" +
        numbered(1, std::string(37, 'a') + "\n") + "   1+     " + std::string(37, 'b') + "\n" +
        "   1+     " + std::string(37, 'c') + "\n" + "   1+     " + std::string(37, 'd') + "\n" +
        "   1+     ee\n\f" + std::string(kReset);
    EXPECT_EQ(dir.read("prn.out"), crlf(expected));
}

TEST(TwoUpEndToEnd, BreakTextFirstPageNumberAndRangePerHalf) {
    TempDir dir;
    dir.write("b.txt",
              source_lines(1, 9) + "line 10 MARK\n" + source_lines(11, 20) + "line 21 MARK\n");
    const BinaryResult result =
        run_binary(dir.path(), {"/M2", "/I7", "/BMARK", "/H3", "/T21", "b.txt"});
    EXPECT_EQ(result.status, 0);
    // Each break begins the next listing page: in the right half, then on a new sheet.
    const std::string expected = std::string(kSetup) + header("b.txt", 7) + printed_lines(3, 9) +
                                 numbered(10, "line 10 MARK\n") + kToRight + header("b.txt", 8) +
                                 printed_lines(11, 20) + numbered(21, "line 21 MARK\n") +
                                 kEndOfSheet + "\f" + header("b.txt", 9) + "\f" +
                                 std::string(kReset);
    EXPECT_EQ(dir.read("prn.out"), crlf(expected));
}

TEST(TwoUpEndToEnd, ManualDuplexSendsOddSheetsThenEvenSheets) {
    TempDir dir;
    dir.write("d.txt", source_lines(1, 200));  // five pages on three sheets
    const BinaryResult result = run_binary(dir.path(), {"/M2", "/DU", "/F", "d.txt"});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    const std::string sheet1 = header("d.txt", 1) + printed_lines(1, 42) + kToRight +
                               header("d.txt", 2) + printed_lines(43, 84) + kEndOfSheet;
    const std::string sheet2 = "\f" + header("d.txt", 3) + printed_lines(85, 126) + kToRight +
                               header("d.txt", 4) + printed_lines(127, 168) + kEndOfSheet;
    const std::string sheet3 = "\f" + header("d.txt", 5) + printed_lines(169, 200);
    EXPECT_EQ(dir.read("testPRN"),
              crlf(std::string(kSetup) + sheet1 + sheet2 + sheet3 + "\f" + std::string(kReset)));
    const std::string odd = std::string(kSetup) + sheet1 + sheet3;
    EXPECT_EQ(dir.read("oddPRN"), crlf(odd));
    EXPECT_EQ(dir.read("evenPRN"), crlf(sheet2));
    EXPECT_EQ(dir.read("testPRN2"),
              crlf(odd + "\f" + std::string(kSetup) + sheet2.substr(1) + "\f" +
                   std::string(kReset) + std::string(testing::kPjlEndOfJob)));
}

TEST(TwoUpEndToEnd, OneUpWordAndRejectedNumbers) {
    TempDir dir;
    dir.write("a.txt", "x\n");
    EXPECT_EQ(run_binary(dir.path(), {"/M2", "/M1", "/F", "a.txt"}).status, 0);
    EXPECT_EQ(dir.read("testPRN"), testing::test_file_listing("a.txt", "x\n"));
    // The word is taken from an option file as well.
    dir.write("options.djp", "/M2\n");
    EXPECT_EQ(run_binary(dir.path(), {"/F", "a.txt"}).status, 0);
    EXPECT_EQ(dir.read("testPRN"), crlf(std::string(kSetup) + header("a.txt", 1) +
                                        numbered(1, "x\n") + "\f" + std::string(kReset)));
    dir.write("options.djp", "");
    for (const std::string word : {"/M", "/M3", "/M0", "/M22", "/M2x"}) {
        const BinaryResult rejected = run_binary(dir.path(), {word, "a.txt"});
        EXPECT_EQ(rejected.status, testing::kFailureStatus) << word;
        EXPECT_EQ(rejected.standard_error,
                  "\a\r\n Unknown option " + word + " - program aborted!\a\r\n")
            << word;
    }
}

}  // namespace
}  // namespace jetlist
