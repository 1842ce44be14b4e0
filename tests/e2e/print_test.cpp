// Runs the built program in a temporary directory and compares whole outputs.
#include <gtest/gtest.h>

#include <string>

#include "support/expected_bytes.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist {
namespace {

using testing::crlf;
using testing::header;
using testing::numbered;
using testing::usage_after_pause;
using testing::usage_before_pause;

using testing::BinaryResult;
using testing::run_binary;
using testing::TempDir;

using testing::kFailureStatus;
using testing::kPortraitSetup;
constexpr std::string_view kReset = testing::kPrinterReset;

// Three lines for three cases: one that fits, one of 120 characters that must wrap, and an empty
// one that still takes a number.
const std::string kDemo = "alpha\n" + std::string(120, 'x') + "\n\n";
// A portrait line holds 115 characters of source beside the number, so the 120 x's print as 115
// and then 5 on a row marked "2+". The number does not advance on that row, so the empty line is
// still 3.
const std::string kDemoListing = header("demo.txt", 1) + "   1      alpha\n   2      " +
                                 std::string(115, 'x') + "\n   2+     xxxxx\n   3      \n\f";

TEST(EndToEnd, TypicalLandscapeRun) {
    TempDir dir;
    std::string source;
    for (int i = 1; i <= 100; ++i) source += "line " + std::to_string(i) + "\n";
    dir.write("a.txt", source);
    const BinaryResult result = run_binary(dir.path(), {"/PC-8", "/L", "a.txt"});
    EXPECT_EQ(result.status, 0);
    // The PCL set-up asks for landscape, the PC-8 symbol set and 16.5 characters per inch. It
    // comes once, before the first header, and is not repeated on later pages.
    std::string expected = "\x1b&l1O\x1b(10U\x1b(s16.5H" + header("a.txt", 1);
    for (int i = 1; i <= 100; ++i) {
        if (i == 43 || i == 85) expected += "\f" + header("a.txt", i == 43 ? 2 : 3);
        expected += numbered(i, "line " + std::to_string(i) + "\n");
    }
    expected += "\f" + std::string(kReset);
    EXPECT_EQ(dir.read("prn.out"), crlf(expected));
    EXPECT_EQ(result.standard_output, "\r\nNow printing file a.txt");
    EXPECT_EQ(result.standard_error, " source characters per line 152, source lines per page 42 ");
}

TEST(EndToEnd, WorkedExampleToTheTestFile) {
    TempDir dir;
    dir.write("demo.txt", kDemo);
    const BinaryResult result = run_binary(dir.path(), {"demo.txt", "/F"});
    EXPECT_EQ(result.status, 0);
    // The escape and the E are separate literals because E is a hex digit: written together, the
    // compiler would read "\x1bE" as one overlong escape.
    EXPECT_EQ(dir.read("testPRN"), crlf(std::string(kPortraitSetup) + kDemoListing) +
                                       "\x1b"
                                       "E");
    EXPECT_FALSE(dir.exists("prn.out"));
}

TEST(EndToEnd, SeveralFilesMissingOnesAndPrinterDuplex) {
    TempDir dir;
    dir.write("demo.txt", kDemo);
    // The duplex option stands after the first file word, yet its sequence is expected ahead of
    // both listings: options hold for the whole job wherever they stand.
    const BinaryResult result =
        run_binary(dir.path(), {"demo.txt", "missing.txt", "/DUI", "demo.txt", "/README"});
    EXPECT_EQ(result.status, kFailureStatus);
    // A missing file costs the run its success status but not the files after it. Both copies of
    // the demo listing are the same bytes, so page and line numbers start again at 1 for each
    // file.
    EXPECT_EQ(result.standard_error, std::string(testing::kDefaultGeometryReport) +
                                         "\a\r\n missing.txt was not found ! \a");
    EXPECT_EQ(result.standard_output,
              "\r\nNow printing file demo.txt\r\nNow printing file demo.txt");
    // "/README" is the reset option, never a file; the job ends back in one-sided printing.
    EXPECT_EQ(dir.read("prn.out"),
              crlf("\x1b"
                   "E" +
                   std::string(kPortraitSetup) + "\x1b&l1S" + kDemoListing + kDemoListing +
                   "\x1b"
                   "E\x1b&l0S"));
}

TEST(EndToEnd, ARejectedOptionEndsTheRunBeforeAnyPrinting) {
    TempDir dir;
    dir.write("demo.txt", kDemo);
    // The file and a valid option come before the bad word, so this also checks that the words are
    // all judged before the printer's file is created. Digits followed by a letter are refused,
    // not read as 12.
    const BinaryResult result = run_binary(dir.path(), {"demo.txt", "/L", "/H12x"});
    EXPECT_EQ(result.status, kFailureStatus);
    EXPECT_EQ(result.standard_error, "\a\r\n Unknown option /H12x - program aborted!\a\r\n");
    EXPECT_EQ(result.standard_output, "");
    EXPECT_FALSE(dir.exists("prn.out"));
}

TEST(EndToEnd, UsageScreenForItsFourCallers) {
    // Standard output is no terminal here: the usage screen does not pause between its halves.
    const std::string prompt =
        "\n\r \a I thought you wanted to print something?\a\n Press a key to continue";
    // Asking for help, or giving no words at all, succeeds without the prompt. Options without a
    // file, a lone "--" among them, fail with the prompt, and the bad /Px fails without it
    // although a file is named.
    const struct {
        std::vector<std::string> words;
        int status;
        std::string console;  // what the run without a terminal writes to standard error
    } cases[] = {
        {{}, 0, ""},          {{"/L", "/F"}, kFailureStatus, crlf(prompt)},
        {{"/?"}, 0, ""},      {{"/L", "/Px", "file.txt"}, kFailureStatus, ""},
        {{"--usage"}, 0, ""}, {{"/L", "--"}, kFailureStatus, crlf(prompt)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const BinaryResult result = run_binary(dir.path(), c.words);
        EXPECT_EQ(result.status, c.status) << ::testing::PrintToString(c.words);
        EXPECT_EQ(result.standard_output, usage_before_pause() + usage_after_pause())
            << ::testing::PrintToString(c.words);
        EXPECT_EQ(result.standard_error, c.console) << ::testing::PrintToString(c.words);
        EXPECT_FALSE(dir.exists("prn.out"));
    }
}

TEST(EndToEnd, VersionAndAbsolutePaths) {
    TempDir dir;
    dir.write("demo.txt", kDemo);
    BinaryResult result = run_binary(dir.path(), {"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standard_output, "jetlist version 1.05\r\n");

    // After "--" a word that begins with a slash is a file name, so the absolute path needs no
    // other mark.
    result = run_binary(dir.path(), {"/F", "--", dir.file("demo.txt")});
    EXPECT_EQ(result.status, 0);
    std::string listing = kDemoListing;
    // The header shows the path as it was typed. Only the 8 characters of "demo.txt" are replaced,
    // so whatever follows the name is expected to move along with it.
    listing.replace(listing.find("demo.txt"), 8, dir.file("demo.txt"));
    EXPECT_EQ(dir.read("testPRN"), crlf(std::string(kPortraitSetup) + listing +
                                        "\x1b"
                                        "E"));
}

}  // namespace
}  // namespace jetlist
